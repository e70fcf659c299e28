// A generated page: drawing primitives in millimetres from the paper's
// top-left corner. One paint routine draws them on any device (the viewer's
// widget, a printer, a PDF writer, an image); fonts are in points and are
// scaled by the device's resolution, so what is printed matches the screen.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace orven::report {

struct Primitive {
    enum class Kind { Text, Rect, Line, Image, CheckBox };
    Kind kind = Kind::Text;
    QRectF rect;                   // mm; a text primitive is one line of text
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor fill = Qt::transparent;
    double penWidth = 0.0;         // mm
    Qt::Alignment alignment = Qt::AlignLeft;
    bool checked = false;
    QImage image;
    QString element;               // name of the element it came from, for tests and tools
};

struct Page {
    QSizeF size;                   // mm
    int number = 1;                // as printed: restarts where a group asks
    int count = 1;                 // pages of its numbering run
    std::vector<Primitive> items;

    // Text primitives whose text contains what (for tests and tools).
    std::vector<const Primitive *> findText(const QString &what) const;
    QString allText() const;       // text primitives, top to bottom, one per line
};

// Draws a page with its top-left corner at the painter's origin, one
// millimetre being the device's resolution / 25.4 pixels before any world
// transform the caller set (the viewer's zoom).
void paintPage(const Page &page, QPainter &painter);

// The font a layout asks for, with Arial taken from a metric-compatible
// family when the system has no Arial.
QFont reportFont(const QString &family, double pointSize, bool bold, bool italic);

} // namespace orven::report
