// Tool bar strip and buttons. The strip is plain frames and a row layout
// rather than a QToolBar: the forms want fixed heights, a white background
// and no handle or overflow menu.
#include "reportframe/tool_bar_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orven::reportframe {

namespace {

// Builds the white strip from plain widgets and adds buttons and dividers to its row.
// buildToolBarStrip must run first, since it sets the pointers that addButton, addDivider and
// placeUnderStrip use without checking. The struct owns nothing: the widgets belong to their Qt
// parents, so copies of it refer to the same strip and are of no use once the parent is gone.
void paintWhite(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    // Without this a plain child widget does not paint its Window colour, and the parent's
    // background shows through.
    w->setAutoFillBackground(true);
}

} // namespace

QToolButton *makeToolButton(QWidget *parent, const QString &caption, const QString &hint,
                            Glyph glyph, QSize size, int glyphSize)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(glyphIcon(glyph, glyphSize));
    // Matches the size the glyph was made for; Qt would otherwise use the style's default icon
    // size.
    button->setIconSize(QSize(glyphSize, glyphSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
    QFont font = button->font();
    font.setBold(true);
    // Glyph over caption in 26 pixels: the caption gets the 8-point size of
    // the original's font, not the larger metrics of the fallback font.
    font.setPixelSize(10);
    button->setFont(font);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    button->setPalette(pal);
    return button;
}

QFrame *makeDivider(QWidget *parent)
{
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    // Wider than the line itself, which leaves a gap on both sides of it.
    divider->setFixedWidth(8);
    return divider;
}

QWidget *placeUnderStrip(QWidget *form, const ToolBarStrip &strip)
{
    // This becomes the form's own layout, so call it once, on a form that has none: Qt refuses a
    // second layout on the same widget.
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip.Panel_ToolBar);
    auto *client = new QWidget(form);
    client->setObjectName(QStringLiteral("ClientArea"));
    // Only the client area has a stretch factor, so it takes all the extra height. It is returned
    // without a layout, and the caller may install one.
    column->addWidget(client, 1);
    return client;
}

ToolBarStrip buildToolBarStrip(QWidget *parent)
{
    ToolBarStrip s;
    s.Panel_ToolBar = new QFrame(parent);
    s.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    // The parts add up to exactly this: 5 for the spacer, 30 for the button row and 2 for the
    // line. Change one of them and this total must follow.
    s.Panel_ToolBar->setFixedHeight(37);
    paintWhite(s.Panel_ToolBar);
    auto *column = new QVBoxLayout(s.Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    s.Panel_TopToolBar = new QFrame(s.Panel_ToolBar);
    s.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    s.Panel_TopToolBar->setFixedHeight(5);
    paintWhite(s.Panel_TopToolBar);
    column->addWidget(s.Panel_TopToolBar);

    s.ToolBar1 = new QWidget(s.Panel_ToolBar);
    s.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    s.ToolBar1->setFixedHeight(30);
    paintWhite(s.ToolBar1);
    s.buttons = new QHBoxLayout(s.ToolBar1);
    // The 4 pixels below leave 30 - 4 = 26, the height addButton gives its buttons.
    s.buttons->setContentsMargins(0, 0, 0, 4);
    s.buttons->setSpacing(0);
    s.Panel_Separator_1 = new QFrame(s.ToolBar1);
    s.Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    s.Panel_Separator_1->setFixedWidth(1);
    paintWhite(s.Panel_Separator_1);
    s.buttons->addWidget(s.Panel_Separator_1);
    // Must stay the last item of the row, because addButton and addDivider insert at count() - 1.
    // A new row holds the separator and this stretch, so the first button goes in at 2 - 1 = 1 and
    // the next at 2, which keeps them in the order of the calls.
    s.buttons->addStretch(1);
    column->addWidget(s.ToolBar1);
    column->addStretch(1);

    s.Bevel_Panel = new QFrame(s.Panel_ToolBar);
    s.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    s.Bevel_Panel->setFrameShape(QFrame::HLine);
    s.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    s.Bevel_Panel->setFixedHeight(2);
    column->addWidget(s.Bevel_Panel);
    return s;
}

QToolButton *ToolBarStrip::addButton(const QString &caption, const QString &hint, Glyph glyph)
{
    QToolButton *button = makeToolButton(ToolBar1, caption, hint, glyph, QSize(65, 26), 12);
    buttons->insertWidget(buttons->count() - 1, button); // before the closing stretch
    return button;
}

QFrame *ToolBarStrip::addDivider()
{
    QFrame *divider = makeDivider(ToolBar1);
    buttons->insertWidget(buttons->count() - 1, divider);
    return divider;
}

} // namespace orven::reportframe
