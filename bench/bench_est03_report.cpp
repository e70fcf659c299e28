// Benchmark: the detail ("Analítico") report of the whole stock by product
// line over a generated plant (default 1,000,000 boxes), through the same
// run as the screen: seconds to the first page shown in the preview window,
// seconds to the whole PDF, pages, pages per second and peak memory; then
// ReportLab (bench/reportlab_boxes.py, python3-reportlab) drawing as many
// box rows, in the same run, and the two rates of box rows per second
// (queries included on our side). Prints figures; checks nothing.
//
//   bench_est03_report [--db FILE] [--boxes N] [--quebra N] [--pdf FILE] [--python PATH]
#include "generated_plant.h"

#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/format/format_settings.h"
#include "platform/report/page_viewer.h"
#include "platform/ui/message_box.h"
#include "reportframe/tf_preview.h"
#include "stock/imprime_visualiza.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>

using namespace orven;
using namespace orven::stock;

namespace {

using Relogio = std::chrono::steady_clock;

double desde(Relogio::time_point t)
{
    return std::chrono::duration<double>(Relogio::now() - t).count();
}

double picoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}

double cpuSegundos()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_utime.tv_sec + uso.ru_utime.tv_usec / 1e6 + uso.ru_stime.tv_sec +
           uso.ru_stime.tv_usec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string path = (std::filesystem::temp_directory_path() / "orven_bench_stock.db").string();
    std::string pdf = (std::filesystem::temp_directory_path() / "orven_bench_est03.pdf").string();
    std::string python = "/usr/bin/python3";
    long long boxes = 1000000;
    int quebra = 0;
    auto plantFile = bench::PlantFile::Shared;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--db") {
            path = argv[i + 1];
            plantFile = bench::PlantFile::Given;
        } else if (a == "--boxes")
            boxes = std::stoll(argv[i + 1]);
        else if (a == "--quebra")
            quebra = std::stoi(argv[i + 1]);
        else if (a == "--pdf")
            pdf = argv[i + 1];
        else if (a == "--python")
            python = argv[i + 1];
    }
    const double hoje = db::encodeDate(2026, 12, 15);
    bench::ensureGeneratedPlant(path, boxes, hoje, plantFile);
    devdb::installDevelopmentDatabase();
    db::sqlite::setClock([hoje] { return hoje + 0.5; });
    ui::setMessageResponder([](const ui::MessageRequest &r) {
        std::printf("  message: %s\n", r.text.toStdString().c_str());
        return ui::MsgButton::OK;
    });
    db::Connection conn("SQLITE", db::ParameterList({"SERVER NAME=" + path}));
    db::Database database("Data_Base");
    database.attach(conn.handle());

    FiltroEstoque f;
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = 0; // Analítico: every box under its row
    ConsultasEstoque consultas([&f] { return f; });
    const LegendasPainel legendas = descreveFiltro(f);
    auto painel = [&] { return PainelRelatorio{f, legendas}; };
    std::printf("detail report, breakdown %d, %s\n", quebra, path.c_str());

    // Preview: from the click to the first page the viewer can show (it
    // shows pages while the rest are made), then to the last page made.
    double primeiraPagina = 0, todasAsPaginas = 0;
    int paginasPreview = 0;
    auto t = Relogio::now();
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        reportframe::TF_Preview *janela = reportframe::F_Preview;
        if (!janela || !janela->isVisible())
            return;
        report::PageViewer &viewer = *janela->ppViewer1;
        if (primeiraPagina == 0 && viewer.pageCount() > 0) {
            QImage imagem(viewer.size(), QImage::Format_ARGB32);
            viewer.render(&imagem);
            primeiraPagina = desde(t);
        }
        if (primeiraPagina > 0 && !viewer.isGenerating()) {
            todasAsPaginas = desde(t);
            paginasPreview = viewer.pageCount();
            espera.stop();
            janela->close();
        }
    });
    espera.start(5);
    SaidaRelatorio visualiza;
    visualiza.destino = Destino::Visualiza;
    Imprime_Visualiza(visualiza, f, consultas, painel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("preview: first page %.2f s, all %d pages %.2f s, peak %.0f MiB\n", primeiraPagina,
                paginasPreview, todasAsPaginas, picoMiB());

    // The whole PDF, from the click to the file written (the same pages).
    SaidaRelatorio saida;
    saida.destino = Destino::Pdf;
    saida.arquivoPdf = QString::fromStdString(pdf);
    t = Relogio::now();
    const double cpuAntes = cpuSegundos();
    Imprime_Visualiza(saida, f, consultas, painel);
    const double pdfSegundos = desde(t);
    const double pdfCpu = cpuSegundos() - cpuAntes;
    const int paginas = paginasPreview;
    std::printf(
        "whole PDF: %.2f s (cpu %.2f s), %d pages, %.0f pages/s, %.1f MiB file, peak %.0f MiB\n",
        pdfSegundos, pdfCpu, paginas, paginas / std::max(pdfSegundos, 1e-9),
        std::filesystem::file_size(pdf) / 1048576.0, picoMiB());

    // The box rows of the report, read as the detail bands read them.
    long long caixas = 0;
    FiltroEstoque contagem = f;
    ConsultasEstoque consultasContagem([&contagem] { return contagem; });
    const ResultadoExecucao r = executaRelatorio(contagem, consultasContagem);
    // Counted by reading: a list read forward knows its count only at its end.
    const auto conta = [](db::Query &q) {
        long long n = 0;
        for (; !q.eof(); q.next())
            ++n;
        return n;
    };
    if (r.resumo && r.quebra->detalhe)
        for (r.resumo->first(); !r.resumo->eof(); r.resumo->next())
            caixas += conta(consultasContagem.reabreDetalhe(r.quebra->detalhe));
    else if (r.resumo)
        caixas = conta(*r.resumo);

    // ReportLab drawing as many box rows (300 a page), in this run.
    const long long paginasReportLab = (caixas + 299) / 300;
    const std::string pdfReportLab = pdf + ".reportlab.pdf";
    QProcess processo;
    processo.start(QString::fromStdString(python),
                   {QStringLiteral(ORVEN_SOURCE_DIR "/bench/reportlab_boxes.py"),
                    QString::number(paginasReportLab), QString::fromStdString(pdfReportLab)});
    processo.waitForFinished(-1);
    const auto m = QRegularExpression("rows=(\\d+) seconds=([0-9.]+) peak_kb=(\\d+) cpu=([0-9.]+)")
                       .match(QString::fromUtf8(processo.readAllStandardOutput()));
    std::filesystem::remove(pdfReportLab);
    if (!m.hasMatch()) {
        std::printf("ReportLab: did not run (%s)\n", qPrintable(processo.errorString()));
        return 0;
    }
    const double linhasRL = m.captured(1).toDouble(), segundosRL = m.captured(2).toDouble();
    const double cpuRL = m.captured(4).toDouble();
    std::printf("ReportLab: %.0f box rows, %.2f s (cpu %.2f s), peak %.0f MiB\n", linhasRL,
                segundosRL, cpuRL, m.captured(3).toDouble() / 1024.0);
    std::printf("box rows/s: ours %.0f (queries included), ReportLab %.0f: %.2fx"
                " (per cpu second: %.0f vs %.0f, %.2fx)\n",
                caixas / pdfSegundos, linhasRL / segundosRL,
                (caixas / pdfSegundos) / (linhasRL / segundosRL), caixas / pdfCpu, linhasRL / cpuRL,
                (caixas / pdfCpu) / (linhasRL / cpuRL));
    return 0;
}
