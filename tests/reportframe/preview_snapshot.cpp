// orven-preview-snapshot: opens the preview window around the sample stock
// report, goes to a page, and saves what the window shows as a PNG.
//
//   orven_preview_snapshot FILE.png [PAGE] [ZOOM-ITEM]
#include "platform/report/page_viewer.h"
#include "reportframe/numedit.h"
#include "reportframe/tf_preview.h"
#include "sample_report.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <cstdio>

using namespace orven::reportframe;

// Takes one picture of the preview window with no user at hand. The timer callback is set up
// before Execute, so it runs while the window is open: it applies the zoom, types the page number,
// grabs the window and clicks the exit button so that Execute can return. The result is 0 for a
// saved picture, 1 for a failed save and 2 for a missing file name.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.png [PAGE] [ZOOM-ITEM]\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int page = argc > 2 ? std::atoi(argv[2]) : 2;
    // atoi gives 0 for text that is no number, and 0 leaves the window's own zoom.
    const int zoom = argc > 3 ? std::atoi(argv[3]) : 0;
    auto sample = fixtures::makeSampleReport(160);
    TF_Preview preview;
    preview.resize(1280, 860);
    bool saved = false;
    QTimer::singleShot(300, &preview, [&] {
        if (zoom > 0) {
            preview.AdrockComboBox1->setCurrentIndex(zoom);
            preview.AdrockComboBox1Change();
        }
        preview.NumEdit1->setFocus();
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, QString::number(page));
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        QTest::qWait(200);
        saved = preview.grab().save(file);
        preview.B_Sair->click();
    });
    preview.Execute(sample->report);
    std::printf("%s %s (page %d of %d)\n", saved ? "wrote" : "could not write", qPrintable(file),
                preview.ppViewer1->currentPage(), preview.ppViewer1->pageCount());
    return saved ? 0 : 1;
}
