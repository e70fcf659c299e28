// Output devices: a PDF file whose text pdftotext finds (fonts embedded,
// Arial mapped to a metric-compatible family), rendered to PNG by pdftoppm
// for a look; the printer device printing a page range into a file.
#include "report_fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

// Returns the program's standard output. A program that is missing, takes over 60 seconds or exits
// with an error gives a "<... failed: ...>" text instead, which makes a search for expected output
// fail and show why. A check that something is absent would pass on that text, so it needs a
// positive check on the same output beside it.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Adds to the basic layout what the device tests look for. The body of an A4 page is 297 - 20
// (margins) - 10 (header) - 8 (footer) = 259 mm, so 25 rows of 10 mm fit and 60 rows make 3 pages.
// The rows are handed over by address and must be alive while the report prints.
void sampleLayout(Report &report, TablePipeline &rows)
{
    basicLayout(report, &rows, 10.0);
    report.pageHeader().add(
        Element::label("accents", "Não Endereçadas", {100, 0, 60, 5}).font(10, true));
    report.detail().add(
        Element::dataText("qty", "QTY", {60, 0, 30, 4}, "#,0.000;-#,0.000").align(Qt::AlignRight));
    report.detail().add(Element::shape("shade", {95, 0, 20, 4}, QColor(255, 255, 128)));
    report.detail().add(Element::line("rule", {0, 9, 190, 0}));
}

TEST(Devices, PdfFileHasSelectableTextEmbeddedFontsAndRenders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TablePipeline rows = numberedRows(60);
    Report report;
    sampleLayout(report, rows);
    report.setDevice(Device::PdfFile);
    report.setOutputFile(dir.filePath("sample.pdf"));
    ASSERT_TRUE(report.print());

    const QString text = run("pdftotext", {"-layout", dir.filePath("sample.pdf"), "-"});
    EXPECT_TRUE(text.contains("Page 2 of 3")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Não Endereçadas"));
    EXPECT_TRUE(text.contains("row 60"));
    EXPECT_TRUE(text.contains("12,000")); // QTY 12 as "#,0.000" with a decimal comma

    const QString info = run("pdfinfo", {dir.filePath("sample.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842")))
        << info.toStdString();
    const QString fonts = run("pdffonts", {dir.filePath("sample.pdf")});
    EXPECT_TRUE(fonts.contains("Liberation") || fonts.contains("Arial")) << fonts.toStdString();
    // pdffonts prints the columns emb, sub and uni and then the object number. Asking for three
    // yes/no words before the number ties the leading "no" to the emb column, so a font that is
    // merely not subset does not match.
    EXPECT_FALSE(fonts.contains(QRegularExpression("\\bno\\s+(yes|no)\\s+(yes|no)\\s+\\d+")))
        << "every font embedded:\n"
        << fonts.toStdString();

    // The first page as PNG, kept beside the test binary for a look.
    const QString pngBase = QDir(QCoreApplication::applicationDirPath()).filePath("report-sample");
    // With -singlefile the picture is named pngBase plus ".png", without a page number. At 50 dots
    // per inch a length in mm becomes mm / 25.4 * 50 pixels.
    run("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile",
                     dir.filePath("sample.pdf"), pngBase});
    QImage png(pngBase + ".png");
    ASSERT_FALSE(png.isNull());
    // 210 mm comes to 413.4 pixels; the tolerance covers the rounding to whole ones.
    EXPECT_NEAR(png.width(), 210 / 25.4 * 50, 2);
    // The shaded box of the first row is light yellow where the layout put
    // it: x 10+95..115 mm, y 20..24 mm.
    const QColor shade = png.pixelColor(int(115.0 / 25.4 * 50), int(22.0 / 25.4 * 50));
    // The pixel read is (226, 43), from x 115 mm and y 22 mm. That is the middle of the box, away
    // from edges where smoothing would blend the yellow with the paper, so the colour can be
    // compared exactly.
    EXPECT_EQ(shade, QColor(255, 255, 128));
    // And the page is otherwise mostly white paper.
    EXPECT_EQ(png.pixelColor(png.width() / 2, png.height() - 3), QColor(Qt::white));
}

// The stock reports read the company's logo again for every page header:
// a new QImage with the same pixels each time, which the file holds once.
TEST(Devices, APictureReadAgainForEveryPageIsWrittenOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TablePipeline rows = numberedRows(60);
    Report report;
    sampleLayout(report, rows);
    // The element starts without a picture; the callback below finds it by its name and fills it
    // each time the header is about to print.
    report.pageHeader().add(Element::picture("logo", QImage(), {0, 0, 20, 8}));
    int readings = 0;
    report.pageHeader().beforePrint = [&readings](Band &band) {
        // Each QImage built here has a cacheKey of its own, so the repeats can be recognised by
        // their content but not by that key. RGB32 has no alpha channel, so no separate mask image
        // is called for that would add to the count below.
        QImage logo(48, 24, QImage::Format_RGB32);
        logo.fill(QColor(200, 30, 30));
        band.find(QStringLiteral("logo"))->image = logo;
        ++readings;
    };
    report.setDevice(Device::PdfFile);
    report.setOutputFile(dir.filePath("logo.pdf"));
    ASSERT_TRUE(report.print());

    QFile file(dir.filePath("logo.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One header on each of the 3 pages. The file's bytes then show a single stored image, while
    // pdfimages lists an image for every page that uses it, which gives 3 lines.
    EXPECT_EQ(readings, 3);
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    const QString list = run("pdfimages", {"-list", dir.filePath("logo.pdf")});
    EXPECT_EQ(list.count(QRegularExpression("\\n\\s*[123]\\s+\\d+\\s+image")), 3)
        << list.toStdString();
}

TEST(Devices, PrinterWithoutDialogPrintsThePageRange)
{
    QTemporaryDir dir;
    TablePipeline rows = numberedRows(60);
    Report report;
    sampleLayout(report, rows);
    report.setDevice(Device::Printer);
    report.setShowPrintDialog(false);
    report.setOutputFile(dir.filePath("printed.pdf")); // a printer that prints to a file
    // The range picks from the finished layout: the one page printed still says "of 3", and the
    // file holds 1 page.
    report.setPageRange(2, 2);
    ASSERT_TRUE(report.print());
    const QString text = run("pdftotext", {dir.filePath("printed.pdf"), "-"});
    EXPECT_TRUE(text.contains("Page 2 of 3"));
    EXPECT_FALSE(text.contains("Page 1 of 3"));
    EXPECT_FALSE(text.contains("Page 3 of 3"));
    EXPECT_TRUE(
        run("pdfinfo", {dir.filePath("printed.pdf")}).contains(QRegularExpression("Pages:\\s+1")));
}

TEST(Devices, LandscapeAndLetterPagesHaveTheirSizes)
{
    struct Case {
        PaperSize paper;
        Orientation orientation;
        const char *points;
    };
    // A4 is 210 x 297 mm, which is 595 x 842 points with the sides swapped for landscape. Letter
    // is 8.5 x 11 inches, at 72 points each 612 x 792.
    for (const Case &c : {Case{PaperSize::A4, Orientation::Landscape, "842 x 595"},
                          Case{PaperSize::Letter, Orientation::Portrait, "612 x 792"}}) {
        QTemporaryDir dir;
        TablePipeline rows = numberedRows(3);
        Report report;
        basicLayout(report, &rows);
        report.pageSetup().paper = c.paper;
        report.pageSetup().orientation = c.orientation;
        // The paper and orientation have to be set before this call, which lays out the pages that
        // writePdf then writes.
        report.generate();
        report.writePdf(dir.filePath("p.pdf"));
        const QString info = run("pdfinfo", {dir.filePath("p.pdf")});
        // Turns "842 x 595" into a pattern that also accepts decimals after either number, as
        // pdfinfo may print them.
        const QString expected =
            QString::fromLatin1(c.points).replace(" x ", "(\\.\\d+)? x ").append("(\\.\\d+)?");
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+" + expected)))
            << info.toStdString();
    }
}

TEST(Devices, ArialIsDrawnWithAMetricCompatibleFamily)
{
    const QFont font = reportFont("Arial", 10, false, false);
    // QFontInfo tells the family the system really uses, where QFont::family() would just repeat
    // the one asked for.
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
}

} // namespace
