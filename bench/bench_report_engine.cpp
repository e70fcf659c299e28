// Benchmark: the report engine writing a PDF file against ReportLab drawing
// the same pages (bench/reportlab_boxes.py): A4, a header, four columns of
// 75 box rows (production date, "-", box number) in 7 pt, and the footer
// "Pag.: n de m". Each run is a child process of its own, so its peak
// memory is its own. Prints pages/s, box rows/s and peak memory of both, and
// their ratios, at 200, 2,000 and 20,000 pages; also per second of CPU time
// (user + system), which a busy shared machine does not skew; and, up to
// 2,000 pages, the same pages generated and kept for the screen. Checks
// nothing.
//
//   bench_report_engine [--pages N,N,...] [--python PATH] [--keep DIR]
#include "platform/report/report.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace orven::report;

namespace {

// Together they make 300 box rows a page. The figure must agree with the band heights set in
// buildLayout, because engineRun derives the number of rows from it and then expects exactly the
// pages asked for.
constexpr int kColumns = 4;
constexpr int kRowsPerColumn = 75;

// Box rows made on the fly, so the data cost nothing in memory.
class BoxPipeline : public DataPipeline {
public:
    // The count is the whole data set: eof() turns true once the row index reaches it, so a count
    // of 0 is at its end from the start.
    explicit BoxPipeline(long long count) : m_count(count) {}
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_count; }
    QVariant value(const QString &name) const override
    {
        if (eof())
            return {};
        // Both fields are computed from the box number, which starts at 1: row 0 gives 2 November
        // 2026 and 100000001. The remainder by 28 keeps the dates from 1 to 28 November, so box 28
        // is back on the first. A name not known here gives an empty value, as does a read past
        // the end.
        const long long box = m_row + 1;
        if (name == QLatin1String("DATA_PRODUCAO"))
            return m_base.addDays(box % 28); // a date column, as a date
        if (name == QLatin1String("NUMERO_CAIXA"))
            return QVariant(100000000LL + box);
        return {};
    }
    QStringList fieldNames() const override { return {"DATA_PRODUCAO", "NUMERO_CAIXA"}; }

private:
    long long m_count;
    long long m_row = 0;
    QDate m_base{2026, 11, 1};
};

// The report works on the addresses of the two pipelines, so the caller must keep both alive while
// it runs; engineRun declares them before the report, and they are destroyed after it. The one-row
// company pipeline drives the report itself, while the boxes hang on a subreport in the detail
// band.
void buildLayout(Report &report, TablePipeline &company, BoxPipeline &boxes)
{
    report.setPipeline(&company);
    report.setDocumentName("bench_report_engine");
    report.setPageDescription(QStringLiteral("Pag.: %1 de %2"));
    report.setSeparators({QLatin1Char(','), QLatin1Char('.')});
    report.setShowProgress(false);

    Band &header = report.pageHeader();
    header.height = 25.0;
    header.add(Element::label("title", "Estoque Físico por Linha de Produto (Analítico)",
                              {68.8, 1.0, 128.5, 6.0})
                   .font(14, true)
                   .align(Qt::AlignRight));
    header.add(Element::line("rule", {0, 8.5, 197.3, 0}));
    header.add(Element::label("empresaCaption", "Empresa:", {0, 11, 24.6, 3.5})
                   .font(8, false, true)
                   .align(Qt::AlignRight));
    header.add(Element::dataText("empresa", "P_EMPRESA", {25.4, 11, 125.7, 3.5}));
    header.add(Element::label("etiquetas", "Etiquetas", {2.4, 19, 40, 3}).font(7, true));

    Band &detail = report.detail();
    // The band has no height or elements of its own; it is there to carry the subreport.
    detail.height = 0.0;
    SubReport list;
    list.name = "boxes";
    list.pipeline = &boxes;
    list.columns = kColumns;
    list.columnHeader.height = 4.0;
    list.columnHeader.add(Element::label("capProducao", "Produção", {2.4, 0.5, 20, 3}).font(7));
    list.columnHeader.add(Element::label("capEtiqueta", "Etiqueta", {23.5, 0.5, 20, 3}).font(7));
    // On a full page 75 rows of 3.3 take 247.5, and with the column header (4), page header (25)
    // and footer (6) the height comes to 282.5. A change to any of these can change how many rows
    // fit, and then the page count no longer agrees with kRowsPerColumn.
    list.detail.height = 3.3;
    list.detail.add(
        Element::dataText("data", "DATA_PRODUCAO", {2.4, 0, 17.2, 3}, "dd/mm/yyyy").font(7));
    list.detail.add(Element::label("dash", "-", {20.9, 0, 2, 3}).font(7).align(Qt::AlignHCenter));
    list.detail.add(Element::dataText("numero", "NUMERO_CAIXA", {23.5, 0, 24.6, 3}).font(7));
    // The subreport is moved into the band, so anything still to be set on list has to come before
    // this line.
    detail.addSubReport(std::move(list));

    Band &footer = report.pageFooter();
    footer.height = 6.0;
    footer.add(Element::line("footerRule", {0, 0.5, 197.3, 0}));
    footer.add(Element::label("maker", "CALVENOR Software", {2.4, 1.5, 50, 3.5}));
    footer.add(
        Element::systemVariable("pages", SystemVariableKind::PageNofM, {150.0, 1.5, 47.3, 3.5})
            .align(Qt::AlignRight));
}

// On Linux the figure is in KiB. It is the highest value since the process began and does not fall
// again, so two runs in one process could not be told apart.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system time: on a shared machine, a figure that does not depend
// on what else runs.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The child: one run of the engine, figures on stdout in ReportLab's form.
// Without a path the pages are generated and kept, as for the screen.
int engineRun(long long pages, const QString &path)
{
    TablePipeline company({"P_EMPRESA"}, {{QStringLiteral("( 1 ) - FRIGORÍFICO EXEMPLO LTDA")}});
    // The rows are worked out backwards from the pages wanted: 200 pages need 200 x 4 x 75 =
    // 60,000 rows.
    BoxPipeline boxes(pages * kColumns * kRowsPerColumn);
    Report report;
    buildLayout(report, company, boxes);
    report.setDevice(Device::PdfFile);
    report.setOutputFile(path);
    // Both clocks start after the layout is built, so starting the process and setting up the
    // report are left out of the figures.
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (path.isEmpty())
        report.generate();
    else
        report.print();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // runChild reads this line with a regular expression that expects these names in this order;
    // change the two together.
    std::printf("pages=%d rows=%lld seconds=%.3f peak_kb=%ld cpu=%.3f\n", report.pageCount(),
                pages * kColumns * kRowsPerColumn, seconds, peakKb(), cpuSeconds() - cpuBefore);
    // A page count other than the one asked for ends the child with code 1, and runChild then
    // reports a failed run instead of figures for a different amount of work.
    return report.pageCount() == pages ? 0 : 1;
}

// The result of one child. Until ok is true the numbers are zeros and error holds the reason, so
// callers test ok before they divide by anything here.
struct Figures {
    bool ok = false;
    long long pages = 0, rows = 0;
    double seconds = 0.0;
    double cpu = 0.0;
    double peakMb = 0.0;
    QString error;
};

// Runs a program to its end, without a time limit, and reads its figures from stdout. The engine
// and ReportLab go through the same path because both print the same form of line.
Figures runChild(const QString &program, const QStringList &arguments)
{
    Figures f;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // This fails, for instance, when the program cannot be started, as with a wrong --python path.
    if (!process.waitForFinished(-1)) {
        f.error = process.errorString();
        return f;
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression re(
        "pages=(\\d+) rows=(\\d+) seconds=([0-9.]+) peak_kb=(\\d+) cpu=([0-9.]+)");
    const auto m = re.match(out);
    // Figures count only if the child ended with code 0 and printed a line that can be read.
    // Otherwise the message is its output plus the first 400 characters of its error stream.
    if (process.exitCode() != 0 || !m.hasMatch()) {
        f.error = out + QString::fromUtf8(process.readAllStandardError()).left(400);
        return f;
    }
    f.ok = true;
    f.pages = m.captured(1).toLongLong();
    f.rows = m.captured(2).toLongLong();
    // The child prints three decimals, so a very short run can read 0.000; the floor keeps the
    // later divisions from dividing by zero. The CPU time below is treated alike.
    f.seconds = std::max(1e-6, m.captured(3).toDouble());
    f.peakMb = m.captured(4).toDouble() / 1024.0;
    f.cpu = std::max(1e-6, m.captured(5).toDouble());
    return f;
}

void printLine(const char *who, const Figures &f, qint64 bytes)
{
    if (!f.ok) {
        std::printf("  %-10s failed: %s\n", who, qPrintable(f.error.trimmed()));
        return;
    }
    std::printf("  %-10s %6lld pages %7.2f s %6.0f pages/s %8.0f box rows/s | cpu %7.2f s"
                " %6.0f pages/cpu-s | %7.1f MB peak %6.1f MB file\n",
                who, f.pages, f.seconds, f.pages / f.seconds, f.rows / f.seconds, f.cpu,
                f.pages / f.cpu, f.peakMb, bytes / 1048576.0);
}

} // namespace

int main(int argc, char **argv)
{
    // The benchmark starts its own executable again with --engine to get a child process. This has
    // to be tested before the normal options, whose loop would answer --engine with the usage
    // text.
    if (argc >= 3 && std::string(argv[1]) == "--engine") {
        // Qt picks its platform when the application object is built, so the variable must be set
        // before that. A value already in the environment is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        // Without a third argument the path is empty, which makes engineRun keep the pages in
        // memory instead of writing a file.
        return engineRun(std::atoll(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : "");
    }

    QCoreApplication app(argc, argv);
    QList<long long> sizes{200, 2000, 20000};
    QString python = QStringLiteral("/usr/bin/python3");
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // The test on i + 1 makes sure that a value follows, and ++i then steps over it. A given
        // list replaces the default sizes. An unknown word, or an option at the very end without
        // its value, leads to the usage text and exit code 2.
        if (args[i] == "--pages" && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &n : args[++i].split(','))
                sizes << n.toLongLong();
        } else if (args[i] == "--python" && i + 1 < args.size()) {
            python = args[++i];
        } else if (args[i] == "--keep" && i + 1 < args.size()) {
            keep = args[++i];
        } else {
            std::fprintf(stderr, "usage: bench_report_engine [--pages N,N,...] [--python PATH]"
                                 " [--keep DIR]\n");
            return 2;
        }
    }
    // The directory and the PDFs in it are deleted when this object is destroyed at the end of
    // main. With --keep the files go to the given directory and stay there.
    QTemporaryDir temporary;
    const QDir dir(keep.isEmpty() ? temporary.path() : keep);
    const QString script = QStringLiteral(ORVEN_SOURCE_DIR "/bench/reportlab_boxes.py");

    std::printf("report engine (own PDF writer) vs ReportLab, A4, %d columns x %d box rows, "
                "7 pt, \"Pag.: n de m\"\n",
                kColumns, kRowsPerColumn);
    std::vector<std::pair<long long, Figures>> engineRuns;
    for (long long pages : sizes) {
        const QString ours = dir.filePath(QStringLiteral("engine-%1.pdf").arg(pages));
        const QString theirs = dir.filePath(QStringLiteral("reportlab-%1.pdf").arg(pages));
        // The children run one after the other, each waited for, so they do not compete with one
        // another for the processor.
        const Figures engine = runChild(QCoreApplication::applicationFilePath(),
                                        {"--engine", QString::number(pages), ours});
        const Figures reportlab = runChild(python, {script, QString::number(pages), theirs});
        std::printf("%lld pages:\n", pages);
        printLine("engine", engine, QFileInfo(ours).size());
        printLine("ReportLab", reportlab, QFileInfo(theirs).size());
        if (pages <= 2000) // the pages kept in memory, as the viewer keeps them
            printLine("(screen)",
                      runChild(QCoreApplication::applicationFilePath(),
                               {"--engine", QString::number(pages)}),
                      0);
        // The ratios are engine over ReportLab, so above 1 is better for the speeds and below 1
        // for the memory: peaks of 50 and 100 MB print as 0.50x. They need figures from both
        // sides.
        if (engine.ok && reportlab.ok)
            std::printf("  ratio      %.1fx the pages/s (%.1fx per cpu second), %.2fx the peak"
                        " memory\n",
                        (engine.pages / engine.seconds) / (reportlab.pages / reportlab.seconds),
                        (engine.pages / engine.cpu) / (reportlab.pages / reportlab.cpu),
                        engine.peakMb / reportlab.peakMb);
        // Shows the results of each size at once even when stdout is a file or a pipe, since the
        // larger sizes can take long.
        std::fflush(stdout);
        engineRuns.emplace_back(pages, engine);
    }
    // Compares each size with the one before it, so a single size prints nothing here. From 200 to
    // 2,000 pages, a time of x10 means a steady cost per page, and a peak memory near x1 means
    // that it does not grow with the report.
    for (size_t i = 1; i < engineRuns.size(); ++i) {
        const auto &[p0, a] = engineRuns[i - 1];
        const auto &[p1, b] = engineRuns[i];
        if (a.ok && b.ok)
            std::printf("engine growth %lld -> %lld pages: time x%.2f, peak memory x%.2f\n", p0, p1,
                        b.seconds / a.seconds, b.peakMb / a.peakMb);
    }
    return 0;
}
