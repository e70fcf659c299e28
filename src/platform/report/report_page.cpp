// Painting of generated pages and the engine's font choice.
#include "platform/report/report_page.h"

#include "platform/report/report_layout.h"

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

namespace {

struct PaintScale {
    double k;
    double ky;
    QRectF px(double x, double y, double w, double h) const
    {
        return QRectF(x * k, y * ky, w * k, h * ky);
    }
};

PaintScale scaleOf(QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const double k = device ? device->logicalDpiX() / 25.4 : 96.0 / 25.4;
    const double ky = device ? device->logicalDpiY() / 25.4 : k;
    return {k, ky};
}

void beginPaint(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void paintText(QPainter &painter, const QRectF &r, const QFont &font, const QColor &color,
               Qt::Alignment alignment, const QString &text)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(r, int(alignment) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                     text);
}

void paintRect(QPainter &painter, const QRectF &r, const QColor &pen, const QColor &fill,
               double penWidth, double k)
{
    if (penWidth > 0)
        painter.setPen(QPen(pen, penWidth * k));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRect(r);
}

void paintLine(QPainter &painter, const QRectF &r, const QColor &pen, double penWidth, double k)
{
    painter.setPen(QPen(pen, std::max(penWidth * k, 1.0), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(r.topLeft(), r.bottomRight());
}

void paintCheckBox(QPainter &painter, const QRectF &r, const QColor &pen, double penWidth,
                   bool checked, double k)
{
    const double side = std::min(r.width(), r.height());
    const QRectF box(r.x(), r.y(), side, side);
    painter.setPen(QPen(pen, std::max(penWidth * k, 1.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    if (checked) {
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.55);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.78);
        tick.lineTo(box.left() + side * 0.82, box.top() + side * 0.22);
        painter.setPen(QPen(pen, std::max(side * 0.12, 1.0)));
        painter.drawPath(tick);
    }
}

Qt::Alignment alignmentOf(const PageItem &item)
{
    if (item.flags & PageItem::AlignRightFlag)
        return Qt::AlignRight;
    if (item.flags & PageItem::AlignCenterFlag)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QString itemText(const CompactPage &page, const PageItem &item, const QString &pageDescription)
{
    if (item.variable())
        return pageVariableText(item.variable() - 1, page.number, page.count, pageDescription);
    return page.texts.mid(int(item.text), item.length);
}

} // namespace

QString pageVariableText(int variableKind, int number, int count, const QString &pageDescription)
{
    const QString total = count > 0 ? QString::number(count) : QStringLiteral("...");
    switch (SystemVariableKind(variableKind)) {
    case SystemVariableKind::PageNumber:
        return QString::number(number);
    case SystemVariableKind::PageCount:
        return total;
    case SystemVariableKind::PageNofM:
        return pageDescription.arg(number).arg(total);
    case SystemVariableKind::PrintDateTime:
        break;
    }
    return {};
}

quint32 PageResources::addStyle(const QString &key, const PageStyle &style)
{
    auto found = m_styleIndex.constFind(key);
    if (found != m_styleIndex.constEnd())
        return *found;
    m_styles.push_back(style);
    const quint32 index = quint32(m_styles.size() - 1);
    m_styleIndex.insert(key, index);
    return index;
}

quint32 PageResources::addImage(const QImage &image)
{
    auto found = m_imageIndex.constFind(image.cacheKey());
    if (found != m_imageIndex.constEnd())
        return *found;
    m_images.push_back(image);
    const quint32 index = quint32(m_images.size() - 1);
    m_imageIndex.insert(image.cacheKey(), index);
    return index;
}

quint32 PageResources::addName(const QString &name)
{
    auto found = m_nameIndex.constFind(name);
    if (found != m_nameIndex.constEnd())
        return *found;
    m_names.push_back(name);
    const quint32 index = quint32(m_names.size() - 1);
    m_nameIndex.insert(name, index);
    return index;
}

void PageResources::clear()
{
    m_styles.clear();
    m_styleIndex.clear();
    m_images.clear();
    m_imageIndex.clear();
    m_names.clear();
    m_nameIndex.clear();
}

Page expandPage(const CompactPage &page, const PageResources &resources, QSizeF size,
                const QString &pageDescription)
{
    Page out;
    out.size = size;
    out.number = page.number;
    out.count = page.count;
    out.items.reserve(page.items.size());
    for (const PageItem &item : page.items) {
        const PageStyle &style = resources.style(item.style);
        Primitive p;
        p.kind = Primitive::Kind(item.kind);
        p.rect = QRectF(item.x, item.y, item.w, item.h);
        p.color = style.color;
        p.fill = style.fill;
        p.penWidth = style.penWidth;
        p.element = resources.name(item.element);
        switch (p.kind) {
        case Primitive::Kind::Text:
            p.text = itemText(page, item, pageDescription);
            p.font = style.font;
            p.alignment = alignmentOf(item);
            break;
        case Primitive::Kind::Image:
            p.image = resources.image(item.text);
            break;
        case Primitive::Kind::CheckBox:
            p.checked = item.flags & PageItem::CheckedFlag;
            break;
        default:
            break;
        }
        out.items.push_back(std::move(p));
    }
    return out;
}

void paintPage(const CompactPage &page, const PageResources &resources, QPainter &painter,
               const QString &pageDescription)
{
    const PaintScale s = scaleOf(painter);
    beginPaint(painter);
    for (const PageItem &item : page.items) {
        const PageStyle &style = resources.style(item.style);
        const QRectF r = s.px(item.x, item.y, item.w, item.h);
        switch (Primitive::Kind(item.kind)) {
        case Primitive::Kind::Text:
            paintText(painter, r, style.font, style.color, alignmentOf(item),
                      itemText(page, item, pageDescription));
            break;
        case Primitive::Kind::Rect:
            paintRect(painter, r, style.color, style.fill, style.penWidth, s.k);
            break;
        case Primitive::Kind::Line:
            paintLine(painter, r, style.color, style.penWidth, s.k);
            break;
        case Primitive::Kind::Image:
            painter.drawImage(r, resources.image(item.text));
            break;
        case Primitive::Kind::CheckBox:
            paintCheckBox(painter, r, style.color, style.penWidth,
                          item.flags & PageItem::CheckedFlag, s.k);
            break;
        }
    }
    painter.restore();
}

} // namespace orven::report
