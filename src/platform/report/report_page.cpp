// Painting of generated pages and the engine's font choice.
#include "platform/report/report_page.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <mutex>

namespace orven::report {

std::vector<const Primitive *> Page::findText(const QString &what) const
{
    std::vector<const Primitive *> found;
    for (const Primitive &p : items)
        if (p.kind == Primitive::Kind::Text && p.text.contains(what))
            found.push_back(&p);
    return found;
}

QString Page::allText() const
{
    std::vector<const Primitive *> texts;
    for (const Primitive &p : items)
        if (p.kind == Primitive::Kind::Text)
            texts.push_back(&p);
    std::stable_sort(texts.begin(), texts.end(), [](const Primitive *a, const Primitive *b) {
        return a->rect.top() < b->rect.top() - 0.01;
    });
    QStringList lines;
    for (const Primitive *p : texts)
        lines << p->text;
    return lines.join(QLatin1Char('\n'));
}

namespace {

void installSubstitutions()
{
    // Layouts are written for Arial; Liberation Sans has the same metrics,
    // so text wraps and aligns as designed where Arial is not installed.
    if (!QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive)) {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                                  QStringLiteral("Liberation Sans Narrow"));
    }
}

} // namespace

QFont reportFont(const QString &family, double pointSize, bool bold, bool italic)
{
    static std::once_flag once;
    std::call_once(once, installSubstitutions);
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void paintPage(const Page &page, QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const double k = device ? device->logicalDpiX() / 25.4 : 96.0 / 25.4;
    const double ky = device ? device->logicalDpiY() / 25.4 : k;
    auto px = [&](const QRectF &r) {
        return QRectF(r.x() * k, r.y() * ky, r.width() * k, r.height() * ky);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Primitive &item : page.items) {
        const QRectF r = px(item.rect);
        switch (item.kind) {
        case Primitive::Kind::Text:
            painter.setFont(item.font);
            painter.setPen(item.color);
            painter.drawText(r, int(item.alignment) | Qt::AlignTop | Qt::TextDontClip
                                    | Qt::TextSingleLine,
                             item.text);
            break;
        case Primitive::Kind::Rect:
            if (item.penWidth > 0)
                painter.setPen(QPen(item.color, item.penWidth * k));
            else
                painter.setPen(Qt::NoPen);
            painter.setBrush(item.fill.alpha() > 0 ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        case Primitive::Kind::Line:
            painter.setPen(QPen(item.color, std::max(item.penWidth * k, 1.0), Qt::SolidLine,
                                Qt::FlatCap));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case Primitive::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(r, item.image);
            break;
        case Primitive::Kind::CheckBox: {
            const double side = std::min(r.width(), r.height());
            const QRectF box(r.x(), r.y(), side, side);
            painter.setPen(QPen(item.color, std::max(item.penWidth * k, 1.0)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            if (item.checked) {
                QPainterPath tick;
                tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.55);
                tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.78);
                tick.lineTo(box.left() + side * 0.82, box.top() + side * 0.22);
                painter.setPen(QPen(item.color, std::max(side * 0.12, 1.0)));
                painter.drawPath(tick);
            }
            break;
        }
        }
    }
    painter.restore();
}

} // namespace orven::report
