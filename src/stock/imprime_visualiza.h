// Imprime_Visualiza: the report run of EST03 from the panel to paper,
// screen or a PDF file. The click handlers of B_Visualiza and B_Imprime
// and the orven-report tool call it alike: it runs the screen-free part
// (validations, staging, flags, header texts, the summary query), builds
// the breakdown's layout and sends it to the chosen device. Refusals end
// with their message and a silent abort; other errors propagate to the
// caller's guard (the error dialog on a screen).
#pragma once

#include "stock/layouts/relatorio_estoque.h"
#include "stock/queries/execucao_relatorio.h"

#include <QString>

class QWidget;

namespace orven::stock {

enum class Destino {
    Visualiza, // the preview window, modal
    Imprime,   // the printer, after the print dialog
    Pdf,       // a PDF file, no dialog
};

struct SaidaRelatorio {
    Destino destino = Destino::Visualiza;
    QString arquivoPdf;      // Destino::Pdf
    QWidget *dono = nullptr; // owner of the preview window and the print dialog
    // Called with the generated-to-be report just before it goes to the
    // device (tests and benchmarks set the print time or look at it).
    std::function<void(report::Report &)> antesDeEnviar;
};

// f is the panel as the run starts; the run writes its flags, header texts
// and the two fields it may change into it (eventos.alterado tells a
// screen). painel gives the band handlers the panel at the time a band
// prints, and must show those changes. Returns the layout's name, or an
// empty text when no breakdown is chosen (nothing printed).
std::string Imprime_Visualiza(const SaidaRelatorio &saida, FiltroEstoque &f,
                              ConsultasEstoque &consultas, RelatorioEstoque::Painel painel,
                              const EventosExecucao &eventos = {});

} // namespace orven::stock
