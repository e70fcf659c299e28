// TNumEdit with "," as the decimal separator and "." for thousands: reading
// and writing Value, the key filter (sign toggling, the decimal separator,
// digits past the decimals), the range check on exit, the first click and
// the painted text of an unfocused field.
#include "../scratch_dir.h"
#include "reportframe/beep.h"
#include "reportframe/numedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/QTest>

using orven::reportframe::TNumEdit;

namespace {

// A window with the field and a plain edit after it to take the focus.
class NumEditTest : public ::testing::Test {
protected:
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *next = new QLineEdit(&window);
    int beeps = 0;

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        orven::reportframe::setBeepHandler([this] { ++beeps; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { orven::reportframe::setBeepHandler({}); }

    // Focuses the field, then puts the editing text and caret in place.
    void edit_(const QString &text, int caret)
    {
        edit->setFocus();
        edit->setText(text);
        edit->setCursorPosition(caret);
    }
};

struct ReadCase {
    const char *text;
    double value;
};

TEST_F(NumEditTest, ReadsTheDigitsAndTheFirstSeparator)
{
    const ReadCase cases[] = {
        {"1.234,56", 1234.56}, {"-12", -12},   {"1-2", 12}, {"abc", 0}, {"", 0},     {"-", 0},
        {"1,2,3", 1.23},       {"-0,5", -0.5}, {" 7 ", 7},  {"-0", 0},  {"12-", 12},
    };
    next->setFocus();
    for (const ReadCase &c : cases) {
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.text;
    }
}

TEST_F(NumEditTest, WritesFixedNotationWithoutThousands)
{
    edit->setValue(1234567.5);
    EXPECT_EQ(edit->text(), "1234567,50");
    edit->setValue(-3);
    EXPECT_EQ(edit->text(), "-3,00");
    edit->setValue(-0.001);
    EXPECT_EQ(edit->text(), "0,00");
    edit->setValue(1.5);
    edit->setDecimals(3); // rewrites the text from the value
    EXPECT_EQ(edit->text(), "1,500");
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "2");
}

TEST_F(NumEditTest, WritingWhileFocusedSelectsAll)
{
    edit->setFocus();
    edit->setValue(42);
    EXPECT_EQ(edit->selectedText(), "42,00");
}

struct KeyCase {
    const char *text;
    int caret; // -1: all text selected
    int decimals;
    char key; // '\b' for Backspace
    const char *after;
    int caretAfter; // -1: not checked
    int beeps;
};

TEST_F(NumEditTest, FiltersTypedCharacters)
{
    const KeyCase cases[] = {
        // digits after the separator
        {"3,14", 4, 2, '9', "3,14", 4, 1}, // full decimals, caret at the end
        {"3,14", 2, 2, '9', "3,91", 3, 0}, // the last digit makes room
        {"3,1", 3, 2, '9', "3,19", 4, 0},
        {"3,14", 1, 2, '9', "39,14", 2, 0}, // before the separator: free
        // the decimal separator
        {"3", 1, 2, '.', "3,", 2, 0}, // "." types the separator
        {"3", 1, 2, ',', "3,", 2, 0},
        {"12", 1, 0, ',', "12", 1, 1},       // no decimals
        {"12,5", 0, 2, ',', "12,5", 3, 0},   // jumps after the one there
        {"12345", 2, 2, ',', "12,34", 3, 0}, // cut to caret + decimals
        {"12", -1, 2, ',', ",", 1, 0},       // replaces a full selection
        // the minus sign toggles and is not typed
        {"12", 1, 2, '-', "-12", 2, 0},
        {"-12", 2, 2, '-', "12", 1, 0},
        {"-12", 0, 2, '-', "12", 0, 0},
        {"0", 1, 2, '-', "0", 1, 0},
        {"12", -1, 2, '-', "-", 1, 0}, // replaces a full selection
        // nothing in front of the minus sign
        {"-12", 0, 2, '5', "-12", 0, 1},
        {"-12", 1, 2, '5', "-512", 2, 0},
        // other characters
        {"12", 2, 2, 'a', "12", 2, 1},
        {"12", 2, 2, ' ', "12", 2, 1},
        {"12", 2, 2, '\b', "1", 1, 0},
        {"-12", 0, 2, '\b', "-12", 0, 1}, // nor Backspace
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.text << " caret " << c.caret << " key '" << c.key << "'");
        edit->setDecimals(static_cast<std::uint8_t>(c.decimals));
        edit_(QString::fromUtf8(c.text), c.caret < 0 ? 0 : c.caret);
        if (c.caret < 0)
            edit->selectAll();
        beeps = 0;
        if (c.key == '\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
        if (c.caretAfter >= 0) {
            EXPECT_EQ(edit->cursorPosition(), c.caretAfter);
        }
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(NumEditTest, CtrlLettersOtherThanTheClipboardAreRefused)
{
    edit_("12", 2);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(beeps, 1);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1212");
    EXPECT_EQ(beeps, 1);
}

TEST_F(NumEditTest, FocusEntryShowsThePlainNumberAllSelected)
{
    next->setFocus();
    edit->setText("1.234,5");
    QSignalSpy entered(edit, &TNumEdit::entered);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");
    EXPECT_EQ(entered.count(), 1);
}

struct RangeCase {
    double min, max;
    const char *typed;
    bool leaves;
};

TEST_F(NumEditTest, RangeCheckOnExit)
{
    const RangeCase cases[] = {
        {1, 10, "11", false}, {1, 10, "10", true}, {1, 10, "1", true},
        {1, 10, "0", false},  {0, 0, "999", true}, // no range
        {5, 0, "3", false},                        // only MinValue: 5 <= v <= 0 never holds
        {-5, 0, "-3", true},  {-5, 0, "3", false}, // only MinValue below 0: -5..0
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " typed " << c.typed);
        edit->setMinValue(c.min);
        edit->setMaxValue(c.max);
        edit->setDecimals(0);
        edit_("", 0);
        edit->setText(QString::fromUtf8(c.typed));
        beeps = 0;
        QSignalSpy exited(edit, &TNumEdit::exited);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(next->hasFocus(), c.leaves);
        EXPECT_EQ(edit->hasFocus(), !c.leaves);
        EXPECT_EQ(exited.count(), c.leaves ? 1 : 0);
        EXPECT_EQ(beeps, c.leaves ? 0 : 1);
        if (!c.leaves) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        next->setFocus(); // leaves for real: an in-range value first
        edit->setMinValue(0);
        edit->setMaxValue(0);
        next->setFocus();
    }
}

TEST_F(NumEditTest, OutOfRangeHandlerReplacesTheBeep)
{
    edit->setMinValue(1);
    edit->setMaxValue(10);
    QSignalSpy outOfRange(edit, &TNumEdit::outOfRange);
    QSignalSpy exited(edit, &TNumEdit::exited);
    edit_("11", 2);
    next->setFocus(Qt::MouseFocusReason); // a click elsewhere
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(exited.count(), 0);
    edit->setText("7");
    next->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(NumEditTest, FirstClickSelectsAllTheSecondPlacesTheCaret)
{
    edit->setValue(123.45);
    next->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 8, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "123,45");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 8, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

struct PaintCase {
    double value;
    int decimals;
    bool separator;
    const char *painted;
};

TEST_F(NumEditTest, PaintedTextWhenUnfocused)
{
    const PaintCase cases[] = {
        {1234567.5, 2, true, "1.234.567,50"},
        {1234567.5, 2, false, "1234567,50"},
        {1234567.4, 0, true, "1.234.567"},
        {-1234.5, 1, true, "-1.234,5"},
        {999, 2, true, "999,00"},
        {-100000, 0, true, "-100.000"},
    };
    next->setFocus();
    for (const PaintCase &c : cases) {
        edit->setDecimals(static_cast<std::uint8_t>(c.decimals));
        edit->setShowSeparator(c.separator);
        edit->setValue(c.value);
        EXPECT_EQ(edit->paintedText(), QString::fromUtf8(c.painted));
    }
}

// Ink bounds of the text colour in the image (empty when there is none).
QRect inkOf(const QImage &image, const QRect &area, const QColor &text)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) +
                    std::abs(c.blue() - text.blue()) <
                120)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The unfocused number is placed by the margins of its border and its
// alignment: left at the left margin, right that far from the right edge,
// centred in the area, at the top margin; a field without the
// three-dimensional look gets a one-pixel frame.
TEST_F(NumEditTest, UnfocusedNumberFollowsTheFrameMarginAndPositionRules)
{
    next->setFocus();
    edit->setDecimals(2);
    edit->setValue(1234567.5);
    edit->setMinimumWidth(220);
    QApplication::processEvents();
    const QFontMetrics metrics(edit->font());
    const int textWidth = metrics.horizontalAdvance("1.234.567,50");
    const QColor text = edit->palette().color(QPalette::Text);
    struct Case {
        bool frame, ctl3D;
        int allowance;
    };
    for (const Case &c : {Case{true, true, 1}, Case{true, false, 2}, Case{false, true, 0}}) {
        edit->setFrame(c.frame);
        edit->setCtl3D(c.ctl3D);
        for (Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
            SCOPED_TRACE(testing::Message() << "frame " << c.frame << " 3D " << c.ctl3D
                                            << " alignment " << int(alignment));
            edit->setAlignment(alignment);
            const TNumEdit::PaintedPlace place = edit->paintedPlace();
            const QRect area = place.area;
            const int margin = 2 + c.allowance;
            const int expectedX = alignment == Qt::AlignLeft ? area.x() + margin
                                  : alignment == Qt::AlignRight
                                      ? area.x() + area.width() - textWidth - margin - 1
                                      : (2 * area.x() + area.width() - textWidth) / 2;
            EXPECT_EQ(place.topLeft, QPoint(expectedX, area.y() + c.allowance));
            const QImage image = edit->grab().toImage();
            const QRect ink = inkOf(image, area, text);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.left(), expectedX, 2);
            EXPECT_NEAR(ink.right(), expectedX + textWidth, 3);
            EXPECT_GE(ink.top(), area.y() + c.allowance);
            EXPECT_LE(ink.top(), area.y() + c.allowance + metrics.ascent());
            if (c.frame && !c.ctl3D) {
                const QColor frame = edit->palette().color(QPalette::WindowText);
                EXPECT_EQ(image.pixelColor(0, edit->height() / 2), frame);
                EXPECT_EQ(image.pixelColor(edit->width() - 1, edit->height() / 2), frame);
                EXPECT_EQ(area, edit->rect().adjusted(1, 1, -1, -1));
            }
            image.save(orven::test::scratchPath(QStringLiteral("numedit_%1_%2_%3.png")
                                                    .arg(c.frame)
                                                    .arg(c.ctl3D)
                                                    .arg(int(alignment))));
        }
    }
    edit->setEnabled(false);
    const QImage disabled = edit->grab().toImage();
    EXPECT_FALSE(inkOf(disabled, edit->paintedPlace().area,
                       edit->palette().color(QPalette::Disabled, QPalette::Text))
                     .isEmpty())
        << "disabled: grey text";
}

// Counts the focus arriving at a widget.
class FocusCounter : public QObject {
public:
    int focusIns = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        focusIns += event->type() == QEvent::FocusIn;
        return false;
    }
};

// Out of range, the exit does not happen: the control a person tabs or
// clicks to never sees the focus, and a clicked button does not fire.
TEST_F(NumEditTest, OutOfRangeTheFocusNeverLeaves)
{
    auto *button = new QPushButton("OK", &window);
    window.layout()->addWidget(button);
    button->setFocusPolicy(Qt::StrongFocus);
    button->show();
    QApplication::processEvents();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy exited(edit, &TNumEdit::exited);
    FocusCounter nextFocus, buttonFocus;
    next->installEventFilter(&nextFocus);
    button->installEventFilter(&buttonFocus);
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit_("11", 2);
    beeps = 0;

    // Clicks as the window system delivers them, apart in time so no two
    // presses make a double-click.
    const int apart = QApplication::doubleClickInterval() + 50;
    const auto click = [&](QWidget *w) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          w->mapTo(&window, w->rect().center()));
        QTest::qWait(apart);
    };
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    click(button);
    click(next);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(nextFocus.focusIns, 0);
    EXPECT_EQ(buttonFocus.focusIns, 0);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(edit->selectedText(), edit->text());

    edit->setText("7");
    click(button);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(exited.count(), 1);
}

} // namespace
