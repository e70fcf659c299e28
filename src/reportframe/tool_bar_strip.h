// The white tool bar strip across the top of the library's forms and its
// flat, bold, navy buttons with the glyph over the caption. The form bases
// build it; the components keep the names the forms have always used.
#pragma once

#include "reportframe/glyphs.h"

#include <QSize>
#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace orven::reportframe {

struct ToolBarStrip {
    QFrame *Panel_ToolBar = nullptr;     // 37 pixels, white, holds the rest
    QFrame *Panel_TopToolBar = nullptr;  // 5-pixel spacer
    QWidget *ToolBar1 = nullptr;         // 30 pixels, the buttons
    QFrame *Panel_Separator_1 = nullptr; // 1 pixel, first item of ToolBar1
    QFrame *Bevel_Panel = nullptr;       // the line under the strip
    QHBoxLayout *buttons = nullptr;      // ToolBar1's row

    // Appends a tool bar button (65 x 26) or a divider to ToolBar1.
    QToolButton *addButton(const QString &caption, const QString &hint, Glyph glyph);
    QFrame *addDivider();
};

ToolBarStrip buildToolBarStrip(QWidget *parent);

// Lays the form out as the strip across the top and a client area (named
// "ClientArea") filling the rest; returns the client area.
QWidget *placeUnderStrip(QWidget *form, const ToolBarStrip &strip);

// A flat button with the glyph over the caption, bold navy text and a hint.
QToolButton *makeToolButton(QWidget *parent, const QString &caption, const QString &hint,
                            Glyph glyph, QSize size, int glyphSize);
QFrame *makeDivider(QWidget *parent);

} // namespace orven::reportframe
