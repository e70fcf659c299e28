// The preview window around a three-page sample report, driven by keys in
// the page field: Page Up/Down across page edges, Ctrl+Home/End, Home/End
// and the arrows, going to a typed page, the zoom choices, the page
// buttons, the menu short-cuts and printing.
#include "platform/report/page_viewer.h"
#include "reportframe/beep.h"
#include "reportframe/numedit.h"
#include "reportframe/tf_preview.h"
#include "sample_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

using namespace orven::reportframe;
using orven::report::ZoomSetting;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    std::unique_ptr<fixtures::SampleReport> sample = fixtures::makeSampleReport(160);
    TF_Preview preview;
    orven::report::PageViewer &viewer = *preview.ppViewer1;

    void SetUp() override
    {
        setBeepHandler([] {});
    }
    void TearDown() override { setBeepHandler({}); }

    // Runs body while the preview is open (modal), then closes it.
    void whileOpen(const std::function<void()> &body)
    {
        bool ran = false;
        QSignalSpy generation(&viewer, &orven::report::PageViewer::generatingChanged);
        QTimer::singleShot(0, &preview, [&] {
            // The report is generated from the window's event loop once shown.
            if (QTest::qWaitForWindowActive(&preview) &&
                QTest::qWaitFor([&] { return generation.count() >= 2; }))
                body();
            ran = true;
            if (preview.isVisible())
                preview.B_Sair->click();
        });
        preview.Execute(sample->report);
        EXPECT_TRUE(ran);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
    int bottom() const { return viewer.verticalRange() - viewer.clientHeight(); }
};

TEST_F(PreviewTest, OpensMaximisedOnTheFirstPageWithThePageFieldFocused)
{
    whileOpen([&] {
        EXPECT_EQ(preview.windowTitle(), "Visualização");
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(preview.isModal() || QApplication::activeModalWidget() == &preview);
        EXPECT_TRUE(preview.executed());
        EXPECT_TRUE(sample->report.isGenerated());
        EXPECT_EQ(viewer.pageCount(), 3);
        EXPECT_EQ(viewer.currentPage(), 1);
        EXPECT_TRUE(preview.NumEdit1->hasFocus());
        EXPECT_EQ(preview.NumEdit1->Value(), 1);
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::PageWidth);
        EXPECT_EQ(preview.L_Status->text(), viewer.statusText());
        EXPECT_FALSE(preview.L_Status->text().isEmpty());
    });
}

TEST_F(PreviewTest, PageDownScrollsTenIncrementsThenGoesToTheNextPageTop)
{
    whileOpen([&] {
        ASSERT_GT(bottom(), 10 * viewer.verticalIncrement()); // a page taller than the view
        const int step = 10 * viewer.verticalIncrement();
        int expected = 0;
        while (expected < bottom()) {
            key(Qt::Key_PageDown);
            expected = std::min(expected + step, bottom());
            ASSERT_EQ(viewer.currentPage(), 1);
            ASSERT_EQ(viewer.verticalPosition(), expected);
        }
        key(Qt::Key_PageDown); // at the bottom: the top of the next page
        EXPECT_EQ(viewer.currentPage(), 2);
        EXPECT_EQ(viewer.verticalPosition(), 0);
        EXPECT_EQ(preview.NumEdit1->Value(), 2);
    });
}

TEST_F(PreviewTest, PageUpAtTheTopOfPageThreeShowsTheBottomOfPageTwo)
{
    whileOpen([&] {
        key(Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(viewer.currentPage(), 3);
        viewer.setVerticalPosition(0);
        key(Qt::Key_PageUp);
        EXPECT_EQ(viewer.currentPage(), 2);
        EXPECT_EQ(viewer.verticalPosition(), bottom());
        key(Qt::Key_PageUp); // not at the top: ten increments up
        EXPECT_EQ(viewer.currentPage(), 2);
        EXPECT_EQ(viewer.verticalPosition(), bottom() - 10 * viewer.verticalIncrement());

        // At the very ends there is no page to go to: nothing moves.
        key(Qt::Key_Home, Qt::ControlModifier);
        viewer.setVerticalPosition(0);
        key(Qt::Key_PageUp);
        EXPECT_EQ(viewer.currentPage(), 1);
        EXPECT_EQ(viewer.verticalPosition(), 0);
        key(Qt::Key_End, Qt::ControlModifier);
        viewer.setVerticalPosition(bottom());
        key(Qt::Key_PageDown);
        EXPECT_EQ(viewer.currentPage(), 3);
        EXPECT_EQ(viewer.verticalPosition(), bottom());
    });
}

struct HomeEndCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;     // expected page, from page 2 in the middle
    int position; // -1: unchanged, -2: bottom
};

TEST_F(PreviewTest, HomeEndAndArrows)
{
    const HomeEndCase cases[] = {
        {Qt::Key_Home, Qt::ControlModifier, 1, -1},
        {Qt::Key_End, Qt::ControlModifier, 3, -1},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 2, 0}, // not "exactly Ctrl"
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2, -2},
        {Qt::Key_Home, Qt::NoModifier, 2, 0},
        {Qt::Key_End, Qt::NoModifier, 2, -2},
    };
    whileOpen([&] {
        for (const HomeEndCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.key << " modifiers " << int(c.modifiers));
            viewer.gotoPage(2);
            viewer.setVerticalPosition(100);
            preview.NumEdit1->setFocus();
            key(c.key, c.modifiers);
            EXPECT_EQ(viewer.currentPage(), c.page);
            if (c.position != -1) {
                EXPECT_EQ(viewer.verticalPosition(), c.position == -2 ? bottom() : c.position);
            }
            EXPECT_EQ(preview.NumEdit1->Value(), c.page);
        }
        viewer.setVerticalPosition(100);
        key(Qt::Key_Down);
        EXPECT_EQ(viewer.verticalPosition(), 100 + viewer.verticalIncrement());
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        EXPECT_EQ(viewer.verticalPosition(), 100 - viewer.verticalIncrement());

        preview.AdrockComboBox1->setCurrentIndex(8); // 150%: wider than the view
        preview.AdrockComboBox1Change();
        ASSERT_GT(viewer.horizontalRange(), viewer.clientWidth());
        viewer.setHorizontalPosition(0);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        EXPECT_EQ(viewer.horizontalPosition(), 2 * viewer.horizontalIncrement());
        key(Qt::Key_Left);
        EXPECT_EQ(viewer.horizontalPosition(), viewer.horizontalIncrement());
    });
}

TEST_F(PreviewTest, TypingAPageAndEnterGoesThere)
{
    whileOpen([&] {
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, "3");
        key(Qt::Key_Return);
        EXPECT_EQ(viewer.currentPage(), 3);
        EXPECT_EQ(preview.NumEdit1->Value(), 3);
        EXPECT_TRUE(preview.NumEdit1->hasFocus());

        // Beyond the last page the viewer decides; the field shows its page.
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, "9");
        key(Qt::Key_Return);
        EXPECT_EQ(viewer.currentPage(), 3);
        EXPECT_EQ(preview.NumEdit1->Value(), 3);

        // No decimals in the page field.
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, "2,5");
        EXPECT_EQ(preview.NumEdit1->text(), "25");

        // Leaving the field also goes to the typed page.
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, "1");
        preview.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(viewer.currentPage(), 1);
    });
}

// The page field replaces its number whichever way a person comes to it:
// a click into it after paging (the field kept the focus), Ctrl+G while
// it has the focus, a click after coming back from the zoom box. Typing
// 2 and Enter then goes to page 2, never to "32".
TEST_F(PreviewTest, TheGoToFieldSelectsItsNumberOnEveryWayIn)
{
    whileOpen([&] {
        TNumEdit &field = *preview.NumEdit1;
        const QPoint middle(field.width() / 2, field.height() / 2);
        const std::function<void()> ways[] = {
            [&] { QTest::mouseClick(&field, Qt::LeftButton, {}, middle); },
            [&] { key(Qt::Key_G, Qt::ControlModifier); },
            [&] {
                preview.AdrockComboBox1->setFocus(Qt::TabFocusReason);
                QTest::mouseClick(&field, Qt::LeftButton, {}, middle);
            },
        };
        int way = 0;
        for (const auto &comeIn : ways) {
            SCOPED_TRACE(way++);
            key(Qt::Key_End, Qt::ControlModifier); // page 3, the field shows "3"
            ASSERT_EQ(field.Value(), 3);
            field.deselect();
            field.setCursorPosition(1);
            comeIn();
            EXPECT_EQ(field.selectedText(), "3");
            QTest::keyClicks(&field, "2");
            key(Qt::Key_Return);
            EXPECT_EQ(viewer.currentPage(), 2);
            EXPECT_EQ(field.Value(), 2);
        }
        // Once the user types, a click places the caret as usual.
        field.selectAll();
        QTest::keyClicks(&field, "1");
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(1, field.height() / 2));
        EXPECT_TRUE(field.selectedText().isEmpty());
    });
}

TEST_F(PreviewTest, ZoomChoicesFromTheKeyboard)
{
    struct ZoomCase {
        const char *item;
        ZoomSetting setting;
        int percent; // 0: not checked
    };
    const ZoomCase cases[] = {
        {"Página Inteira", ZoomSetting::WholePage, 0},
        {"Tamanho Normal", ZoomSetting::Percentage, 100},
        {"10%", ZoomSetting::Percentage, 10},
        {"25%", ZoomSetting::Percentage, 25},
        {"50%", ZoomSetting::Percentage, 50},
        {"75%", ZoomSetting::Percentage, 75},
        {"100%", ZoomSetting::Percentage, 100},
        {"150%", ZoomSetting::Percentage, 150},
    };
    whileOpen([&] {
        for (const ZoomCase &c : cases) {
            SCOPED_TRACE(c.item);
            key(Qt::Key_Z, Qt::ControlModifier); // "Zoom": to the zoom list
            ASSERT_TRUE(preview.AdrockComboBox1->hasFocus());
            key(Qt::Key_Down); // the next choice
            EXPECT_EQ(preview.AdrockComboBox1->currentText(), QString::fromUtf8(c.item));
            EXPECT_EQ(viewer.zoomSetting(), c.setting);
            if (c.percent) {
                EXPECT_EQ(viewer.zoomPercentage(), c.percent);
            }
            EXPECT_TRUE(preview.NumEdit1->hasFocus()); // back to the page field
        }
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Home);
        EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::PageWidth);
        const QImage wholeWidth = viewer.grab().toImage();
        EXPECT_FALSE(wholeWidth.isNull());
    });
}

TEST_F(PreviewTest, PageButtonsAndMenuShortCuts)
{
    whileOpen([&] {
        struct Click {
            QToolButton *button;
            int page;
        };
        const Click clicks[] = {{preview.SpeedButton6, 3},
                                {preview.SpeedButton4, 2},
                                {preview.SpeedButton3, 1},
                                {preview.SpeedButton5, 2}};
        for (const Click &c : clicks) {
            QTest::mouseClick(c.button, Qt::LeftButton);
            EXPECT_EQ(viewer.currentPage(), c.page);
            EXPECT_EQ(preview.NumEdit1->Value(), c.page);
        }
        preview.AdrockComboBox1->setFocus();
        key(Qt::Key_G, Qt::ControlModifier); // "Ir para página ..."
        EXPECT_TRUE(preview.NumEdit1->hasFocus());
        key(Qt::Key_Escape); // "Sair"
        EXPECT_FALSE(preview.isVisible());
    });
}

TEST_F(PreviewTest, CtrlPPrintsTheReport)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("est03.pdf");
    sample->report.setShowPrintDialog(false);
    sample->report.setOutputFile(pdf);
    whileOpen([&] {
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
        EXPECT_EQ(viewer.currentPage(), 1);
    });
}

TEST_F(PreviewTest, EachShowGeneratesTheReportAgain)
{
    int headers = 0;
    sample->report.pageHeader().beforePrint = [&](orven::report::Band &) { ++headers; };
    whileOpen([] {});
    EXPECT_EQ(headers, 3);
    whileOpen([&] { EXPECT_TRUE(preview.executed()); });
    EXPECT_EQ(headers, 6);
}

// A long report: while its pages are made the window shows the first page,
// the status counts pages, a cancel button stands in the status strip and
// printing waits; the button stops the run and the window stays usable.
TEST_F(PreviewTest, ALongReportCanBeCancelledFromTheWindow)
{
    auto longReport = fixtures::makeSampleReport(6000);
    bool buttonShown = false, printRefused = false;
    int pageDuring = -1;
    QString statusDuring;
    longReport->report.setProgressHandler([&](const orven::report::GenerationProgress &state) {
        if (state.pages < 3 || pageDuring >= 0)
            return;
        pageDuring = viewer.currentPage();
        statusDuring = preview.L_Status->text();
        buttonShown = preview.B_Cancelar->isVisible();
        printRefused = !preview.B_Imprime->isEnabled();
        preview.B_Cancelar->click();
    });
    bool ran = false;
    QTimer::singleShot(0, &preview, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return pageDuring >= 0 && !viewer.isGenerating(); }));
        EXPECT_FALSE(preview.B_Cancelar->isVisible());
        EXPECT_TRUE(preview.B_Imprime->isEnabled());
        EXPECT_EQ(viewer.pageCount(), 3);
        key(Qt::Key_End, Qt::ControlModifier); // still pages through what was made
        EXPECT_EQ(viewer.currentPage(), 3);
        // The status line says the report is incomplete.
        EXPECT_EQ(preview.L_Status->text(), viewer.statusText());
        EXPECT_TRUE(preview.L_Status->text().contains("incomplet"))
            << preview.L_Status->text().toStdString();
        ran = true;
        preview.B_Sair->click();
    });
    preview.Execute(longReport->report);
    EXPECT_TRUE(ran);
    EXPECT_EQ(pageDuring, 1);
    EXPECT_TRUE(statusDuring.endsWith(" 3 pages") || statusDuring.endsWith(" 3 páginas"))
        << statusDuring.toStdString();
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(printRefused);
}

} // namespace
