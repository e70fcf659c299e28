// Pages streamed to their device: the PDF file reads back as the screen
// shows it (same texts, accents included, at the same places, "page N of M"
// right also where a group restarts the numbering); a cancelled or failing
// run leaves no file; the viewer shows the first page while later pages are
// made and can cancel the rest.
#include "platform/report/band_layout.h"
#include "platform/report/page_viewer.h"
#include "platform/report/pdf_sink.h"
#include "platform/report/pdf_writer.h"
#include "report_fixtures.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <stdexcept>


using namespace orven::report;
using namespace orven::report::testing;

namespace {

// Returns what the program wrote to its standard output. On failure it returns a marker such as
// "<pdftotext failed>", so that the caller's comparison fails and names the tool.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false both when the program cannot be started and when it runs over 60
    // seconds; the exit code covers errors the tool reports itself.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList nonEmptyLines(const QString &text)
{
    QStringList lines;
    // pdftotext pads its layout with blank lines and runs of spaces. Dropping the first and
    // reducing the second to single spaces makes the text comparable with screenLines().
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

// The screen's texts as lines: texts sharing a top, left to right.
QStringList screenLines(const Page &page)
{
    // The pointers lead into page.items, so they are good only while the page lives; the result
    // holds strings of its own.
    std::vector<const Primitive *> texts;
    for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && !p.text.trimmed().isEmpty())
            texts.push_back(&p);
    std::stable_sort(texts.begin(), texts.end(), [](const Primitive *a, const Primitive *b) {
        // Tops within 0.01 mm count as the same line, so rounding does not split a line; within it
        // the left edge decides.
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList lines;
    double top = -1.0;
    for (const Primitive *p : texts) {
        // The empty check comes first because last() needs a line to add to.
        if (lines.isEmpty() || std::abs(p->rect.top() - top) > 0.01)
            lines << p->text.simplified();
        else
            lines.last() += QLatin1Char(' ') + p->text.simplified();
        top = p->rect.top();
    }
    return lines;
}

// One text per line, left, right and centred, accented, in two groups that
// each number their own pages.
struct AccentReport {
    TablePipeline rows{{"GRUPO", "NOME"}, {}};
    Report report;

    AccentReport()
    {
        const QStringList names{"Não Endereçadas", "Câmara Fria Nº 3",      "Miúdos Congelados",
                                "Açúcar & Ração",  "Pé de Porco (Salgado)", "Coração Bovino"};
        // Rows 0 to 79 form group 1 and rows 80 to 139 group 2, 480 and 360 mm at 6 mm a row, so
        // each group runs over more than one page. The row number added to the name keeps every
        // text distinct.
        for (int i = 0; i < 140; ++i)
            rows.addRow({i < 80 ? 1 : 2, names[i % names.size()] + QStringLiteral(" %1").arg(i)});
        basicLayout(report, &rows, 6.0);
        report.setPageDescription(QStringLiteral("Página %1 de %2"));
        report.detail().elements.clear();
        report.detail().add(Element::dataText("nome", "NOME", {0, 0, 60, 4}));
        report.detail().add(Element::label("direita", "Situação à direita", {100, 0, 80, 4})
                                .align(Qt::AlignRight)
                                .font(9, true));
        Group group;
        group.name = "grupo";
        group.breakField = "GRUPO";
        group.resetPageNumber = true;
        group.header.height = 6.0;
        group.header.add(Element::label("centro", "Órgãos — Seção Única", {0, 1, 190, 4})
                             .align(Qt::AlignHCenter)
                             .font(10, false, true));
        report.addGroup(std::move(group));
    }
};

TEST(StreamedPdf, ReadsBackAsTheScreenShowsItAtTheSamePlaces)
{
    QTemporaryDir dir;
    AccentReport screen;
    screen.report.generate();
    // A second report with the same content goes to the file, so the screen's pages stay untouched
    // for comparison.
    AccentReport printed;
    printed.report.setDevice(Device::PdfFile);
    printed.report.setOutputFile(dir.filePath("accents.pdf"));
    ASSERT_TRUE(printed.report.print());
    ASSERT_EQ(printed.report.pageCount(), screen.report.pageCount());
    // Both groups need at least two pages, or the restart would never be tested together with a
    // count above 1.
    ASSERT_GE(screen.report.pageCount(), 4);

    for (int p = 0; p < screen.report.pageCount(); ++p) {
        const Page page = screen.report.page(p);
        // pdftotext counts pages from 1, hence p + 1, and the final "-" sends the text to standard
        // output.
        const QString pdf =
            run("pdftotext", {"-layout", "-f", QString::number(p + 1), "-l", QString::number(p + 1),
                              dir.filePath("accents.pdf"), "-"});
        EXPECT_EQ(nonEmptyLines(pdf).join('\n').toStdString(),
                  screenLines(page).join('\n').toStdString())
            << "page " << p + 1;
    }
    // Each group numbers its own pages, also when they were written before
    // the group's page count was known.
    const QString all = run("pdftotext", {dir.filePath("accents.pdf"), "-"});
    QStringList descriptions;
    for (const auto &m : QRegularExpression("Página \\d+ de \\d+").globalMatch(all))
        descriptions << m.captured();
    QStringList expected;
    // number and count are the group's own, so the expected list goes back to 1 where the second
    // group starts.
    for (const Page &page : screen.report.pages())
        expected << QStringLiteral("Página %1 de %2").arg(page.number).arg(page.count);
    EXPECT_EQ(descriptions, expected);

    // Where the words start: the screen's measurement places the aligned
    // texts, the PDF puts them at the same x (points, to a fifth of one).
    const QString boxes =
        run("pdftotext", {"-bbox", "-f", "1", "-l", "1", dir.filePath("accents.pdf"), "-"});
    // Gives the left edge, in points, of the first such word on page 1, or -1 when the word is not
    // there, which then fails the comparison.
    auto firstWordAt = [&](const QString &word) {
        const QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*>" +
                                    QRegularExpression::escape(word) + "</word>");
        const auto m = re.match(boxes);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    const Page first = screen.report.page(0);
    const QString description =
        QStringLiteral("Página %1 de %2").arg(first.number).arg(first.count);
    // One text for each case to be placed: right-aligned, centred, and the page description with
    // whatever alignment the layout gave it.
    for (const QString &caption : {QStringLiteral("Situação à direita"),
                                   QStringLiteral("Órgãos — Seção Única"), description}) {
        const std::string text = caption.toStdString();
        const std::vector<const Primitive *> found = first.findText(caption);
        ASSERT_FALSE(found.empty()) << text;
        const Primitive &p = *found.front();
        const double width = textWidth(p.font, p.text);
        // Works out where the text itself starts inside its box. A right-aligned one in the box
        // from 100 to 180 mm starts at 180 less its width; a centred one has half the spare width
        // on its left.
        double left = p.rect.left();
        if (p.alignment & Qt::AlignRight)
            left = p.rect.right() - width;
        else if (p.alignment & Qt::AlignHCenter)
            left = p.rect.left() + (p.rect.width() - width) / 2;
        // The tool lists single words, so just the caption's first word is compared. Millimetres
        // become points by 72 / 25.4: 100 mm is about 283.5 points.
        EXPECT_NEAR(firstWordAt(caption.section(' ', 0, 0)), left * 72.0 / 25.4, 0.2) << text;
    }
}

TEST(StreamedPdf, ACancelledRunLeavesNoFileAndKeepsTheOldOne)
{
    // With an output file set, the printer device is held to the same rule as the PDF device.
    for (Device device : {Device::PdfFile, Device::Printer}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        {
            // The block closes the file, so the old text is written out before the report runs.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the previous report");
        }
        TablePipeline rows = numberedRows(400);
        Report report;
        basicLayout(report, &rows, 10.0);
        int pagesAtCancel = 0;
        report.setProgressHandler([&](const GenerationProgress &state) {
            // The zero check requests the cancel just once and keeps the page count of that
            // moment. 400 rows make 16 pages, so page 5 is well inside the run.
            if (state.pages >= 5 && pagesAtCancel == 0) {
                pagesAtCancel = state.pages;
                report.cancel();
            }
        });
        report.setDevice(device);
        report.setShowPrintDialog(false);
        report.setOutputFile(path);
        EXPECT_FALSE(report.print());
        EXPECT_EQ(pagesAtCancel, 5);
        // Compares the whole listing, so a working file left beside the report under another name
        // would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the previous report"));
        // Closed before the next run replaces the file, as some systems refuse to replace one that
        // is open.
        old.close();

        // The same report runs to the end afterwards.
        report.setProgressHandler({});
        // A cancel must end only the run it was made in: the same report object now has to write
        // all 16 pages.
        EXPECT_TRUE(report.print());
        EXPECT_TRUE(run("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+16")));
    }
}

TEST(StreamedPdf, AFailingHandlerThrowsAndLeavesNoFile)
{
    QTemporaryDir dir;
    TablePipeline rows = numberedRows(200);
    Report report;
    basicLayout(report, &rows, 10.0);
    int calls = 0;
    report.detail().beforePrint = [&](Band &) {
        // Row 150 is the last of page 6 at 25 rows a page, so the error comes when several pages
        // have already been made.
        if (++calls == 150)
            throw std::runtime_error("ORA-03114: not connected to ORACLE");
    };
    for (Device device : {Device::PdfFile, Device::Printer}) {
        // Both devices share the handler, so the count starts again; otherwise the second run
        // would begin at 151 and never throw.
        calls = 0;
        report.setDevice(device);
        report.setShowPrintDialog(false);
        report.setOutputFile(dir.filePath("failed.pdf"));
        EXPECT_THROW(report.print(), std::runtime_error);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // The state must be cleared on the way out of an exception too, since the same report is
        // printed again on the next pass.
        EXPECT_FALSE(report.isGenerating());
    }
}

TEST(StreamedPdf, AFileThatCannotBeWrittenIsAClearError)
{
    QTemporaryDir dir;
    TablePipeline rows = numberedRows(30);
    Report report;
    basicLayout(report, &rows, 10.0);
    report.setDevice(Device::PdfFile);
    report.setOutputFile(dir.filePath("no such folder/report.pdf"));
    try {
        report.print();
        // Without this, a print() that returned normally would skip the catch block and let the
        // test pass.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("could not be written")) << e.what();
    }
    EXPECT_FALSE(report.isGenerating());
    report.setOutputFile(dir.filePath("report.pdf")); // and the next run works
    EXPECT_TRUE(report.print());
    EXPECT_EQ(report.pageCount(), 2);
}

// The PDF goes beside its target under a name of its own: a link planted
// at a fixed working name is never followed, the target ends as a file,
// and a file replaced keeps its permissions.
TEST(StreamedPdf, FollowsNoPlantedLinkAndKeepsTheTargetsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    const QString elsewhere = dir.filePath("elsewhere.txt");
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not yours");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous report");
    }
    // Read and write for the owner, read for the group: an uneven set that a newly created file is
    // unlikely to have by default.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    // Puts a link at the name a simple scheme would use for its working file; writing through it
    // would overwrite elsewhere.txt.
    ASSERT_TRUE(QFile::link(elsewhere, path + ".part"));
    TablePipeline rows = numberedRows(30);
    Report report;
    basicLayout(report, &rows, 10.0);
    report.setDevice(Device::PdfFile);
    report.setShowPrintDialog(false);
    report.setOutputFile(path);
    EXPECT_TRUE(report.print());
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("not yours"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(run("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+2")));
    if (orven::testsupport::posixFilePermissions()) {
        // Qt also reports what the current user may do, in separate bits. The mask keeps just
        // owner, group and others, as the equality would fail with the extra ones.
        const auto bits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(QFile::permissions(path) & bits, permissions);
    }
}

// A print run that takes a while shows its progress window; its cancel
// button ends the run with no file and no error.
TEST(PrintProgress, TheWindowOfALongRunCancelsIt)
{
    QTemporaryDir dir;
    // 2000 rows at 25 a page make 80 pages, the figure the last check compares with.
    TablePipeline rows = numberedRows(2000);
    Report report;
    basicLayout(report, &rows, 10.0);
    // 300 microseconds for each of 2000 rows add at least 0.6 seconds, time enough for the window
    // to appear.
    report.detail().beforePrint = [](Band &) { QThread::usleep(300); }; // a slow query
    QString label;
    report.setProgressHandler([&](const GenerationProgress &) {
        // The report creates the progress window itself, so the test finds it among the
        // application's visible top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<QProgressDialog *>(w); window && window->isVisible()) {
                // The text is read first, because cancelling resets the dialog.
                label = window->labelText();
                window->cancel();
            }
    });
    report.setDevice(Device::PdfFile);
    report.setOutputFile(dir.filePath("long.pdf"));
    // A cancel by the user is an ordinary outcome: print() returns false and does not throw.
    EXPECT_FALSE(report.print());
    EXPECT_TRUE(label.startsWith("Writing page ")) << label.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_LT(report.pageCount(), 80);
}

TEST(ViewerWhileGenerating, ShowsTheFirstPageEarlyAndCancelsTheRest)
{
    TablePipeline rows = numberedRows(1000);
    Report report;
    basicLayout(report, &rows, 10.0);
    PageViewer viewer;
    viewer.resize(500, 500);
    viewer.setReport(&report);
    viewer.show();
    // The viewer has to be really on screen before the run starts, as the test is about what it
    // shows meanwhile.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));

    int pageSeen = -1;
    QString status;
    report.setProgressHandler([&](const GenerationProgress &state) {
        // A pageSeen of -1 means nothing is recorded yet, so the state is taken and the cancel
        // made only once, at the third page.
        if (state.pages >= 3 && pageSeen < 0) {
            pageSeen = viewer.currentPage();
            status = viewer.statusText();
            viewer.cancelGeneration();
        }
    });
    // The progress handler runs inside this call, so pageSeen and status are filled by the time it
    // returns.
    viewer.generate(); // cancelled: no error
    EXPECT_EQ(pageSeen, 1);
    EXPECT_EQ(status, "Generating... 3 pages");
    EXPECT_FALSE(viewer.isGenerating());
    // The pages made before the cancel stay in the viewer and can still be read.
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.currentPage(), 1);
    // The pages shown are not the whole report, and the status says so.
    EXPECT_TRUE(viewer.isIncomplete());
    EXPECT_EQ(viewer.statusText(), "Page 1 of 3 (incomplete report: cancelled)");

    // The handler is removed so that nothing interferes with the second run, which has to reach
    // all 40 pages (1000 rows at 25 a page).
    report.setProgressHandler({});
    viewer.generate();
    EXPECT_EQ(viewer.pageCount(), 40);
    EXPECT_FALSE(viewer.isIncomplete()); // a whole run again
    EXPECT_EQ(viewer.statusText(), "Page 1 of 40");
}

} // namespace
