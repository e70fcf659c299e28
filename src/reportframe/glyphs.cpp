// Button glyphs. Each is drawn in a 16 x 16 logical square; the painter is
// scaled to the requested size, and a second, dimmed pixmap serves disabled
// buttons.
#include "reportframe/glyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace orven::reportframe {

namespace {

const QColor navy(0, 0, 128);
const QColor paper(255, 255, 255);
const QColor ink(64, 64, 64);

void page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(ink, 0.8));
    p.setBrush(paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 120, 160), 0.7));
    for (double y = r.top() + 2.5; y < r.bottom() - 1; y += 2.0)
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
}

void magnifier(QPainter &p, QPointF centre, double radius)
{
    p.setPen(QPen(QColor(90, 60, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF handle = centre + QPointF(radius * 0.75, radius * 0.75);
    p.drawLine(handle, handle + QPointF(radius * 0.9, radius * 0.9));
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(centre, radius, radius);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour)
{
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    p.setBrush(colour);
    p.setPen(QPen(colour, 0.8));
    p.drawPolygon(QPolygonF{to + u * 1.5, to - u * 2.5 + n * 2.8, to - u * 2.5 - n * 2.8});
}

void triangle(QPainter &p, double x, bool left)
{
    const double w = 5.0;
    QPolygonF t =
        left ? QPolygonF{{x, 8}, {x + w, 3}, {x + w, 13}} : QPolygonF{{x + w, 8}, {x, 3}, {x, 13}};
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawPolygon(t);
}

void draw(QPainter &p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Exit:
        p.setPen(QPen(QColor(90, 50, 20), 1.0));
        p.setBrush(QColor(180, 120, 60));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setBrush(QColor(240, 220, 120));
        p.drawEllipse(QPointF(8, 8.5), 0.8, 0.8);
        arrow(p, {7, 8}, {14, 8}, QColor(0, 140, 0));
        break;
    case Glyph::Preview:
        page(p, {1.5, 0.5, 10, 13});
        magnifier(p, {9.5, 8.5}, 3.3);
        break;
    case Glyph::Print:
        p.setPen(QPen(ink, 0.8));
        p.setBrush(paper);
        p.drawRect(QRectF(4, 0.5, 8, 6));
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(0.5, 6, 15, 6.5), 1.2, 1.2);
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 10, 9, 5.5));
        p.setBrush(QColor(0, 170, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(13, 8), 0.9, 0.9);
        break;
    case Glyph::Export:
        page(p, {1, 1, 9, 13});
        arrow(p, {6, 9}, {14, 9}, QColor(0, 120, 0));
        break;
    case Glyph::Send:
        p.setPen(QPen(ink, 0.9));
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(0.5, 3.5, 15, 10));
        p.drawPolyline(QPolygonF{{0.5, 3.5}, {8, 9.5}, {15.5, 3.5}});
        break;
    case Glyph::Search: magnifier(p, {6.5, 6.5}, 4.8); break;
    case Glyph::Details:
        page(p, {1.5, 0.5, 13, 15});
        p.setPen(Qt::NoPen);
        p.setBrush(navy);
        for (double y = 3; y < 14; y += 3)
            p.drawRect(QRectF(3, y - 0.6, 1.4, 1.4));
        break;
    case Glyph::Chart:
        p.setPen(QPen(ink, 0.8));
        p.drawLine(QPointF(1, 15), QPointF(15, 15));
        p.drawLine(QPointF(1, 15), QPointF(1, 1));
        p.setBrush(QColor(30, 90, 200));
        p.drawRect(QRectF(3, 8, 3, 7));
        p.setBrush(QColor(220, 60, 40));
        p.drawRect(QRectF(7, 4, 3, 11));
        p.setBrush(QColor(40, 160, 60));
        p.drawRect(QRectF(11, 10, 3, 5));
        break;
    case Glyph::FirstPage:
        p.fillRect(QRectF(3, 3, 1.6, 10), navy);
        triangle(p, 5.2, true);
        triangle(p, 9.5, true);
        break;
    case Glyph::PriorPage: triangle(p, 5.5, true); break;
    case Glyph::NextPage: triangle(p, 5.5, false); break;
    case Glyph::LastPage:
        triangle(p, 1.5, false);
        triangle(p, 5.8, false);
        p.fillRect(QRectF(11.4, 3, 1.6, 10), navy);
        break;
    }
}

QPixmap render(Glyph glyph, int size, qreal ratio, bool disabled)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    if (disabled)
        p.setOpacity(0.35);
    draw(p, glyph);
    return pixmap;
}

} // namespace

QIcon glyphIcon(Glyph glyph, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon icon;
    icon.addPixmap(render(glyph, size, ratio, false), QIcon::Normal);
    icon.addPixmap(render(glyph, size, ratio, true), QIcon::Disabled);
    return icon;
}

} // namespace orven::reportframe
