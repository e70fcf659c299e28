// TNumEdit: a single-line edit box for one number. While focused it shows
// the plain number and filters the keys so only a well-formed number can
// be typed; unfocused it paints the number itself with a fixed number of
// decimals and, optionally, thousands separators. It can hold the focus
// until the value lies inside a range. The text is the only storage of
// the value; the separators are those of the process's format settings.
#pragma once

#include <QLineEdit>

#include <cstdint>

namespace orven::reportframe {

class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    double Value() const;
    void setValue(double value);

    std::uint8_t Decimals() const { return m_decimals; }
    void setDecimals(std::uint8_t decimals);

    // Left, right (the default) or centred, while editing and when painted.
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // The three-dimensional look of the border (hasFrame() is the border
    // itself). Without it a bordered field is painted with a flat frame.
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool ctl3D);

    // Both 0: no range. Otherwise MinValue <= value <= MaxValue, so a range
    // with only MinValue set admits values between MinValue and 0.
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    // The value as the control paints it when unfocused.
    QString paintedText() const;
    // The value as the editing text: fixed notation, no thousands separators.
    QString fixedText(double value) const;

    // Where the unfocused number is painted: the client area (inside the
    // border) and the text's top-left corner in it.
    struct PaintedPlace {
        QRect area;
        QPoint topLeft;
    };
    PaintedPlace paintedPlace() const;

signals:
    // OnEnter, OnExit: the focus came in; the focus left with a value
    // inside the range (an exit refused by the range check sends nothing).
    void entered();
    void exited();
    // OnOutOfRange: the focus would leave with a value outside the range.
    // Without a receiver the control beeps instead.
    void outOfRange();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool inRange(double value) const;
    // Keeps the focus here: OnOutOfRange or the beep, then all selected.
    void refuseExit();
    // The key filter; returns the character still to be typed, or a null
    // QChar when the key is used up (rejected, or acted on in place).
    QChar filterChar(QChar key);
    void reject();

    std::uint8_t m_decimals = 2;
    Qt::Alignment m_alignment = Qt::AlignRight;
    bool m_showSeparator = true;
    bool m_ctl3D = true;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    // The next left press selects everything: the focus just came in, or
    // the program wrote the value and the user has not typed since (a
    // click into the page field after paging must not put the caret in
    // the middle of the old number).
    bool m_selectOnPress = false;
};

} // namespace orven::reportframe
