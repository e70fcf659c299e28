// The device step of the report run. The layout object lives only for this
// run, so an error while generating leaves nothing behind; the preview
// window is released (deferred) whatever happens while it is shown.
#include "stock/imprime_visualiza.h"

#include "platform/app/application.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "reportframe/espera_relatorio.h"
#include "reportframe/tf_preview.h"
#include "reportframe/tf_relatorio_exportar.h"
#include "stock/queries/planilha_estoque.h"
#include "stock/tf_restoquegeral.h"

#include <QToolButton>

#include <memory>

namespace orven::stock {

std::string Imprime_Visualiza(const SaidaRelatorio &saida, FiltroEstoque &f,
                              ConsultasEstoque &consultas, RelatorioEstoque::Painel painel,
                              const EventosExecucao &eventos)
{
    consultas.resumosAdiante(saida.destino != Destino::Visualiza);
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
        // The preview's export: the run's workbook (with the box lists in
        // detail mode) or the report as a PDF file.
        janela->setExportar([&, dono = janela.get()] {
            reportframe::TF_RelatorioExportar dialogo(dono);
            dialogo.ppRelatorio = &report;
            dialogo.planilha = [&](xlsx::Workbook &livro, const xlsx::Progress &progresso) {
                escrevePlanilhaEstoque(livro, f, r, consultas, progresso);
            };
            dialogo.planilhaTotal = r.resumo->recordCount();
            dialogo.exec();
            report.setDevice(report::Device::Screen);
        });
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
    // The focused date box's exit has just refused its text (the report
    // buttons take the focus first): the run waits for the correction.
    if (dataRecusada())
        app::silentAbort();
    // The filters of this run are the last filters, whatever comes next.
    filtrosSalvos().salvaUltimos(estadoDoPainel());
    // Busy at once; past half a second a window with the time and
    // "Cancelar", which interrupts the statement running on "Data_Base".
    reportframe::EsperaRelatorio espera(this, [] {
        if (db::Database *base = db::Database::find("Data_Base"))
            if (db::Connection *c = base->connectionOrNull())
                c->interrupt();
    });
    SaidaRelatorio saida;
    saida.destino = Sender == B_Visualiza ? Destino::Visualiza : Destino::Imprime;
    saida.dono = this;
    // The first page or the print dialog is next: the wait ends here, and
    // a cancel that came after the last statement still stops the run.
    saida.antesDeEnviar = [&espera](report::Report &) {
        espera.termina();
        if (espera.cancelado())
            app::silentAbort();
    };
    // However the run ends (its preview closed half way, a cancel, an
    // error), its statements are closed with it.
    struct Fecha {
        ConsultasEstoque &consultas;
        ~Fecha() { consultas.fechaTodas(); }
    } fecha{Consultas};
    FiltroEstoque f = filtroDoPainel();
    try {
        stock::Imprime_Visualiza(
            saida, f, Consultas,
            [this] {
                return PainelRelatorio{filtroDoPainel(), legendasDoPainel()};
            },
            eventosDoPainel());
    } catch (const db::DatabaseError &) {
        // The statement the user cancelled: nothing to report.
        if (espera.cancelado())
            app::silentAbort();
        throw;
    }
}

} // namespace orven::stock
