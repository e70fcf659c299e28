// TNumEdit. The editing text is kept in fixed notation (digits, an optional
// leading minus and one decimal separator); the key filter keeps it that
// way, and the painted text adds the thousands separators only when the
// control is not being edited.
#include "reportframe/numedit.h"

#include "platform/format/format_settings.h"
#include "reportframe/beep.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>

#include <algorithm>

namespace orven::reportframe {

namespace {

QChar decimalSeparator() { return QChar(format::settings().decimalSeparator); }
QChar thousandSeparator() { return QChar(format::settings().thousandSeparator); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Keys that arrive with a control character but are not typing: the edit
// box leaves them to the form (Enter, Tab, Escape) or handles them as keys.
bool isNavigationChar(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
           c == QChar(0x1b) || c == QChar(0x7f);
}

bool isClipboardKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
           event->matches(QKeySequence::Cut);
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(m_alignment);
    setText(fixedText(0.0));
}

double TNumEdit::Value() const
{
    const QString t = text();
    const QChar dec = decimalSeparator();
    QString digits = QStringLiteral("0");
    for (QChar c : t) {
        if (isDigit(c))
            digits += c;
        else if (c == dec && !digits.contains(dec))
            digits += c;
    }
    double value = format::strToFloat(digits.toStdString());
    if (digits != QLatin1String("0") && t.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

QString TNumEdit::fixedText(double value) const
{
    QString s = QString::number(value, 'f', m_decimals);
    const bool zero = std::none_of(
        s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (s.startsWith(QLatin1Char('-')) && zero)
        s.remove(0, 1); // no "-0,00"
    s.replace(QLatin1Char('.'), decimalSeparator());
    return s;
}

QString TNumEdit::paintedText() const
{
    const QString fixed = fixedText(Value());
    if (!m_showSeparator)
        return fixed;
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    const int sep = fixed.indexOf(decimalSeparator());
    const QString whole = fixed.mid(negative ? 1 : 0, sep < 0 ? -1 : sep - (negative ? 1 : 0));
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += thousandSeparator();
        grouped += whole[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped +
           (sep < 0 ? QString() : fixed.mid(sep));
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    m_selectOnPress = true;
    update();
}

void TNumEdit::setDecimals(std::uint8_t decimals)
{
    const double value = Value();
    m_decimals = decimals;
    setText(fixedText(value));
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    m_showSeparator = show;
    update();
}

void TNumEdit::setCtl3D(bool ctl3D)
{
    m_ctl3D = ctl3D;
    update();
}

bool TNumEdit::inRange(double value) const
{
    if (m_minValue == 0.0 && m_maxValue == 0.0)
        return true;
    return m_minValue <= value && value <= m_maxValue;
}

void TNumEdit::reject() { beep(); }

void TNumEdit::refuseExit()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange();
    else
        beep();
    selectAll();
}

// Tab and Shift+Tab, and the forms' Enter rule, ask the field to move on:
// with a value out of range the focus does not leave at all.
bool TNumEdit::focusNextPrevChild(bool next)
{
    if (hasFocus() && !inRange(Value())) {
        refuseExit();
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

// While the field has the focus, a press on another control of its window
// that would take the focus is held back when the value is out of range:
// that control never gets the focus, and a button does not fire. The press
// is caught where the window receives it, before the platform moves the
// focus.
bool TNumEdit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !hasFocus() ||
        watched != window()->windowHandle() || inRange(Value()))
        return QLineEdit::eventFilter(watched, event);
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    QWidget *target = window()->childAt(at);
    // The control the press would focus, as the platform picks it.
    for (QWidget *w = target ? target : window(); w; w = w->parentWidget()) {
        if (w == this)
            break;
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            refuseExit();
            return true;
        }
        if (w->isWindow())
            break;
    }
    return QLineEdit::eventFilter(watched, event);
}

bool TNumEdit::event(QEvent *event)
{
    // Key combinations with Ctrl or Alt stay available to the window's
    // shortcuts (menu items), except the clipboard keys the box handles.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            !isClipboardKey(key)) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    // The editing text never holds thousands separators.
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    emit entered();
    selectAll();
    m_selectOnPress = true;
    qApp->installEventFilter(this);
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    m_selectOnPress = false;
    qApp->removeEventFilter(this);
    // Another window becoming active, or a popup, is not leaving the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (inRange(Value())) {
        update();
        emit exited();
        return;
    }
    // Moved away by the program itself (the ways a person leaves the field
    // are held back before): take the focus back.
    refuseExit();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    // The press that brought the focus, or the first one on a value the
    // program wrote, selects everything; later presses place the caret.
    const bool first = m_selectOnPress;
    m_selectOnPress = false;
    QLineEdit::mousePressEvent(event);
    if (first && event->button() == Qt::LeftButton)
        selectAll();
}

TNumEdit::PaintedPlace TNumEdit::paintedPlace() const
{
    // The platform's newer control style is always on here: a bordered
    // field with the three-dimensional look gets the style's frame around
    // its client area; without that look a one-pixel frame is drawn inside
    // the widget and the area shrinks by one pixel.
    const bool border = hasFrame();
    QRect area = rect();
    if (border && m_ctl3D) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        area.adjust(frame, frame, -frame, -frame);
    } else if (border) {
        area.adjust(1, 1, -1, -1);
    }
    // The margins: the edit control's own left margin plus an allowance
    // for the border (0 without, 1 three-dimensional, 2 flat); the top
    // margin is the allowance.
    const int allowance = !border ? 0 : (m_ctl3D ? 1 : 2);
    const int ownLeftMargin = 2 + textMargins().left(); // the line edit's own margin
    const int left = ownLeftMargin + allowance;
    const int textWidth = QFontMetrics(font()).horizontalAdvance(paintedText());
    const int leftEdge = area.x();
    const int rightEdge = area.x() + area.width();
    int x = leftEdge + left;
    if (m_alignment & Qt::AlignRight)
        x = rightEdge - textWidth - left - 1;
    else if (m_alignment & Qt::AlignHCenter)
        x = (leftEdge + rightEdge - textWidth) / 2;
    return {area, QPoint(x, area.y() + allowance)};
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const PaintedPlace place = paintedPlace();
    if (hasFrame() && m_ctl3D) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    } else if (hasFrame()) {
        painter.setPen(palette().color(QPalette::WindowText)); // the window-frame colour
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.fillRect(place.area, palette().color(QPalette::Base)); // the control's colour
    painter.setClipRect(place.area);
    painter.setFont(font());
    // The current colour group: grey text when disabled.
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(place.topLeft.x(), place.topLeft.y() + QFontMetrics(font()).ascent(),
                     paintedText());
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (!typed.isEmpty())
        m_selectOnPress = false; // the user is editing the text now
    const bool withModifier =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isClipboardKey(event) || typed.isEmpty() ||
        (typed.size() == 1 && isNavigationChar(typed.front()))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (withModifier) { // Ctrl+A, Ctrl+Z...: characters the filter refuses
        reject();
        return;
    }
    for (QChar key : typed) {
        const QChar ch = filterChar(key);
        if (ch.isNull())
            continue;
        if (ch == QLatin1Char('\b'))
            backspace();
        else
            insert(QString(ch));
    }
}

QChar TNumEdit::filterChar(QChar key)
{
    const QChar dec = decimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = dec;
    const bool digit = isDigit(key);
    if (!digit && key != QLatin1Char('-') && key != dec && key != QLatin1Char('\b')) {
        reject();
        return {};
    }
    const double value = Value();
    // Nothing may be typed in front of the minus sign.
    if (value < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-')) {
        reject();
        return {};
    }
    if (key == dec && m_decimals == 0) {
        reject();
        return {};
    }

    const QString t = text();
    const bool allSelected = selectedText().size() == t.size();
    if (key == QLatin1Char('-')) {
        if (allSelected)
            return key; // replaces the selection
        // The sign toggles; the caret keeps its place among the digits.
        const int pos = cursorPosition();
        if (value > 0) {
            setText(QLatin1Char('-') + t);
            setCursorPosition(pos + 1);
        } else if (value < 0) {
            setText(t.mid(1));
            setCursorPosition(std::max(0, pos - 1));
        }
        return {};
    }
    if (key == dec) {
        if (t.contains(dec) && !allSelected) {
            setCursorPosition(t.indexOf(dec) + 1);
            return {};
        }
        if (!allSelected) {
            const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
            if (pos + m_decimals < t.size()) {
                setText(t.left(pos + m_decimals));
                setCursorPosition(pos);
            }
        }
        return key;
    }
    if (digit) {
        const int sep = t.indexOf(dec);
        const int pos = cursorPosition();
        if (sep >= 0 && !hasSelectedText() && pos > sep && t.size() - sep - 1 >= m_decimals) {
            if (pos >= t.size()) {
                reject();
                return {};
            }
            setText(t.left(t.size() - 1));
            setCursorPosition(pos);
        }
    }
    return key;
}

} // namespace orven::reportframe
