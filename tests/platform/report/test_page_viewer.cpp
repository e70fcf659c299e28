// The page viewer under the offscreen platform: paging by API and by keys,
// the notifications, zoom settings, the scroll bar contract a preview window
// relies on (range - client height is the bottom), and what it paints.
#include "platform/report/page_viewer.h"

#include "report_fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

// Each test gets its own shown viewer over 125 numbered rows, already generated. Members are
// destroyed in reverse order, so the viewer goes before the report it points to, and the report
// before its rows; keep the declarations in this order.
class Viewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        basicLayout(report, &rows); // 5 pages of 25 rows
        viewer.resize(700, 500);
        viewer.setReport(&report);
        viewer.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test measures a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        // Showing the viewer builds no pages; without this call pageCount() would stay 0.
        viewer.generate();
        viewer.setFocus();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&viewer, k, modifiers);
    }

    // Worked out afresh on each call, because the range follows the zoom and the client height
    // follows the window.
    int bottom() const { return viewer.verticalRange() - viewer.clientHeight(); }

    TablePipeline rows = numberedRows(125);
    Report report;
    PageViewer viewer;
};

TEST_F(Viewer, PagesByApiWithNotifications)
{
    // The spies start after SetUp has generated, so they record only the paging done below.
    QSignalSpy pages(&viewer, &PageViewer::pageChanged);
    QSignalSpy status(&viewer, &PageViewer::statusChanged);
    ASSERT_EQ(viewer.pageCount(), 5);
    EXPECT_EQ(viewer.currentPage(), 1);

    viewer.nextPage();
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 3);
    viewer.priorPage();
    EXPECT_EQ(viewer.currentPage(), 2);
    viewer.lastPage();
    EXPECT_EQ(viewer.currentPage(), 5);
    viewer.nextPage(); // past the end: stays, no notification
    viewer.gotoPage(99);
    EXPECT_EQ(viewer.currentPage(), 5);
    // A number below the first page is clamped to 1, so this does change the page, and firstPage()
    // after it has nothing left to do.
    viewer.gotoPage(0);
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.firstPage();

    // Eight paging calls leave five entries: 2 and 3 from nextPage(), 2 from priorPage(), 5 from
    // lastPage() and 1 from gotoPage(0). The three calls that end on the page already showing add
    // none.
    std::vector<int> seen;
    for (const QList<QVariant> &args : pages)
        seen.push_back(args.at(0).toInt());
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 2, 5, 1}));
    EXPECT_EQ(viewer.statusText(), "Page 1 of 5");
    // Must be fatal, since last() may not be called on an empty list.
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), "Page 1 of 5");
}

TEST_F(Viewer, CtrlHomeAndEndChangePagePlainOrShiftedOnlyScroll)
{
    viewer.gotoPage(3);
    // Starts away from the top, so that reaching 0 proves the key scrolled.
    viewer.setVerticalPosition(100);
    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_EQ(viewer.verticalPosition(), bottom());
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 5);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 1);
}

TEST_F(Viewer, PageDownScrollsThenMovesToTheTopOfTheNextPage)
{
    ASSERT_GT(bottom(), 0) << "page width zoom makes the page taller than the window";
    int presses = 0;
    // The limit of 50 presses ends the loop if the page never changes; the check on currentPage()
    // below then fails instead of the run hanging.
    while (viewer.currentPage() == 1 && presses < 50) {
        key(Qt::Key_PageDown);
        ++presses;
        if (viewer.currentPage() == 1) {
            EXPECT_GT(viewer.verticalPosition(), 0);
        }
    }
    // More than one press means the first one scrolled within page 1 rather than leaving it at
    // once.
    EXPECT_GT(presses, 1);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_EQ(viewer.verticalPosition(), 0);
}

TEST_F(Viewer, PageUpAtTheTopShowsTheBottomOfThePriorPage)
{
    viewer.gotoPage(3);
    viewer.setVerticalPosition(0);
    key(Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_EQ(viewer.verticalPosition(), bottom());
    key(Qt::Key_Down);
    EXPECT_EQ(viewer.verticalPosition(), bottom()); // already at the bottom
    key(Qt::Key_Up);
    EXPECT_EQ(viewer.verticalPosition(), bottom() - viewer.verticalIncrement());
}

TEST_F(Viewer, ZoomSettingsAndPercentages)
{
    // Converts 210 mm to pixels, rounding to the nearest: at 96 dpi, 210 / 25.4 * 96 is 793.7,
    // which gives 794. The range expected below adds the dead space on both sides.
    const int pageWidth100 = int(210.0 / 25.4 * viewer.logicalDpiX() + 0.5);

    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    EXPECT_EQ(viewer.horizontalRange(), pageWidth100 + 2 * PageViewer::deadSpace);

    viewer.setZoomPercentage(50);
    EXPECT_EQ(viewer.zoomPercentage(), 50);
    EXPECT_EQ(viewer.horizontalPosition(), 0);
    EXPECT_LE(viewer.horizontalRange(), viewer.clientWidth()); // fits: nothing to scroll

    viewer.setZoomSetting(ZoomSetting::WholePage);
    EXPECT_LE(viewer.verticalRange(), viewer.clientHeight()); // the whole page shows
    EXPECT_LE(viewer.horizontalRange(), viewer.clientWidth());

    viewer.setZoomSetting(ZoomSetting::PageWidth);
    EXPECT_LE(viewer.horizontalRange(), viewer.clientWidth());
    EXPECT_GT(viewer.verticalRange(), viewer.clientHeight());
    // The window has room for more than the 50% page set earlier, so fitting the width must
    // enlarge it.
    EXPECT_GT(viewer.zoomPercentage(), 50);
}

TEST_F(Viewer, PaintsThePageOnADarkBackground)
{
    viewer.setZoomSetting(ZoomSetting::WholePage);
    const QImage shot = viewer.viewport()->grab().toImage();
    // Kept beside the test program for looking at by eye; the result of save() is ignored, so a
    // failed write does not fail the test.
    shot.save(QCoreApplication::applicationDirPath() + "/viewer-whole-page.png");
    // Dead space in the corner, paper in the middle, ink somewhere on it.
    EXPECT_LT(qGray(shot.pixel(5, 5)), 128);
    const QPoint middle(shot.width() / 2, shot.height() / 2);
    // Two pixels below the dead space is paper above any text, so the pixel must be pure white.
    EXPECT_EQ(QColor(shot.pixel(middle.x(), PageViewer::deadSpace + 2)), QColor(Qt::white));
    // The paper's edges on its top row, then dark text pixels inside them.
    int left = 0;
    int right = shot.width() - 1;
    const int top = PageViewer::deadSpace + 2;
    // Both scans stop at the first white pixel from their side. If there is none, left ends at the
    // width and right at the width minus 1, so the difference is -1 and the assertion below stops
    // the test.
    while (left < shot.width() && QColor(shot.pixel(left, top)) != QColor(Qt::white))
        ++left;
    while (right > left && QColor(shot.pixel(right, top)) != QColor(Qt::white))
        --right;
    ASSERT_GT(right - left, 100);
    int dark = 0;
    // Leaves out the dead space below and the edge columns, so that the dark background is not
    // counted as ink.
    for (int y = top; y < shot.height() - PageViewer::deadSpace; ++y)
        for (int x = left + 1; x < right; ++x)
            dark += qGray(shot.pixel(x, y)) < 200; // small text is anti-aliased grey
    EXPECT_GT(dark, 200) << "text of the page is drawn";
}

// Painting only shows what was generated: a generation that fails would
// otherwise throw out of a paint event, across the event loop.
TEST(ViewerGeneration, PaintingNeverGeneratesAndAFailureLeavesAnEmptyViewer)
{
    TablePipeline rows = numberedRows(30);
    Report report;
    basicLayout(report, &rows);
    int calls = 0;
    report.detail().beforePrint = [&](Band &) {
        // Tests for equality, so it throws just once: the counter is not reset, and the second
        // generation carries on from 21.
        if (++calls == 20)
            throw std::runtime_error("ORA-03114: not connected to ORACLE");
    };
    PageViewer viewer;
    viewer.resize(400, 400);
    viewer.setReport(&report);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Grabbing forces a paint while the report is set but not yet generated.
    viewer.viewport()->grab();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(viewer.pageCount(), 0);

    EXPECT_THROW(viewer.generate(), std::runtime_error);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(calls, 20);
    viewer.viewport()->grab(); // paints the empty viewer, generates nothing
    EXPECT_EQ(calls, 20);

    viewer.generate(); // the next generation works
    EXPECT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(viewer.currentPage(), 1);
}

} // namespace
