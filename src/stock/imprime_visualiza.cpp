// The device step of the report run. The layout object lives only for this
// run, so an error while generating leaves nothing behind; the preview
// window is released (deferred) whatever happens while it is shown.
#include "stock/imprime_visualiza.h"

#include "reportframe/tf_preview.h"
#include "stock/tf_restoquegeral.h"

#include <QToolButton>

#include <memory>

namespace orven::stock {

std::string Imprime_Visualiza(const SaidaRelatorio &saida, FiltroEstoque &f,
                              ConsultasEstoque &consultas, RelatorioEstoque::Painel painel,
                              const EventosExecucao &eventos)
{
    const ResultadoExecucao r = executaRelatorio(f, consultas, eventos);
    if (!r.quebra)
        return {};
    RelatorioEstoque relatorio(r.layout, consultas, std::move(painel));
    report::Report &report = relatorio.report();
    report.setAllowPrintToFile(true);
    if (saida.antesDeEnviar)
        saida.antesDeEnviar(report);

    switch (saida.destino) {
    case Destino::Visualiza: {
        report.setDevice(report::Device::Screen);
        struct Libera {
            void operator()(reportframe::TF_Preview *janela) const { janela->deleteLater(); }
        };
        std::unique_ptr<reportframe::TF_Preview, Libera> janela(
            new reportframe::TF_Preview(saida.dono));
        reportframe::F_Preview = janela.get();
        janela->Execute(report);
        break;
    }
    case Destino::Imprime:
        report.setDevice(report::Device::Printer);
        report.print(saida.dono);
        break;
    case Destino::Pdf:
        report.setDevice(report::Device::PdfFile);
        report.setOutputFile(saida.arquivoPdf);
        report.print(saida.dono);
        break;
    }
    return r.layout;
}

void TF_REstoqueGeral::Imprime_Visualiza(QObject *Sender)
{
    SaidaRelatorio saida;
    saida.destino = Sender == B_Visualiza ? Destino::Visualiza : Destino::Imprime;
    saida.dono = this;
    FiltroEstoque f = filtroDoPainel();
    stock::Imprime_Visualiza(
        saida, f, Consultas,
        [this] {
            return PainelRelatorio{filtroDoPainel(), legendasDoPainel()};
        },
        eventosDoPainel());
}

} // namespace orven::stock
