// Painting of generated pages and the engine's font choice.
#include "platform/report/report_page.h"

#include "platform/report/report_layout.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <iterator>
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

// The screen and the printer: one millimetre is the device's resolution
// / 25.4 pixels, and no line is drawn thinner than a pixel.
class PainterDevice : public PageDevice {
public:
    explicit PainterDevice(QPainter &painter) : m_painter(painter)
    {
        const QPaintDevice *device = painter.device();
        m_k = device ? device->logicalDpiX() / 25.4 : 96.0 / 25.4;
        m_ky = device ? device->logicalDpiY() / 25.4 : m_k;
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ~PainterDevice() override { m_painter.restore(); }

    void text(const QRectF &box, const PageStyle &style, quint32, Qt::Alignment alignment,
              QStringView text) override
    {
        m_painter.setFont(style.font);
        m_painter.setPen(style.color);
        m_painter.drawText(px(box),
                           int(alignment) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                           text.toString());
    }

    void rect(const QRectF &box, const PageStyle &style) override
    {
        if (style.penWidth > 0)
            m_painter.setPen(QPen(style.color, style.penWidth * m_k));
        else
            m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(style.fill.alpha() > 0 ? QBrush(style.fill) : QBrush(Qt::NoBrush));
        m_painter.drawRect(px(box));
    }

    void line(QPointF from, QPointF to, const PageStyle &style) override
    {
        m_painter.setPen(QPen(style.color, thinnest(style.penWidth), Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(px(from), px(to));
    }

    void image(const QRectF &box, const QImage &image) override
    {
        m_painter.drawImage(px(box), image);
    }

    void checkBox(const CheckMark &mark, const PageStyle &style) override
    {
        m_painter.setPen(QPen(style.color, thinnest(style.penWidth)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(px(mark.square));
        if (!mark.checked)
            return;
        QPainterPath tick;
        tick.moveTo(px(mark.tick[0]));
        for (size_t i = 1; i < mark.tick.size(); ++i)
            tick.lineTo(px(mark.tick[i]));
        m_painter.setPen(QPen(style.color, thinnest(mark.tickWidth)));
        m_painter.drawPath(tick);
    }

private:
    QPointF px(QPointF mm) const { return QPointF(mm.x() * m_k, mm.y() * m_ky); }
    QRectF px(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_k, mm.y() * m_ky, mm.width() * m_k, mm.height() * m_ky);
    }
    double thinnest(double mm) const { return std::max(mm * m_k, 1.0); }

    QPainter &m_painter;
    double m_k = 1.0;
    double m_ky = 1.0;
};

Qt::Alignment alignmentOf(const PageItem &item)
{
    if (item.flags & PageItem::AlignRightFlag)
        return Qt::AlignRight;
    if (item.flags & PageItem::AlignCenterFlag)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// A text item's text: its own, or its page variable's (made in scratch).
QStringView itemText(const CompactPage &page, const PageItem &item, const QString &pageDescription,
                     QString &scratch)
{
    if (item.variable()) {
        scratch = pageVariableText(item.variable() - 1, page.number, page.count, pageDescription);
        return scratch;
    }
    return QStringView(page.texts).mid(item.text, item.length);
}

} // namespace

QString pageVariableText(int variableKind, int number, int count, const QString &pageDescription)
{
    const QString total = count > 0 ? QString::number(count) : QStringLiteral("...");
    switch (SystemVariableKind(variableKind)) {
    case SystemVariableKind::PageNumber: return QString::number(number);
    case SystemVariableKind::PageCount: return total;
    case SystemVariableKind::PageNofM: return pageDescription.arg(number).arg(total);
    case SystemVariableKind::PrintDateTime: break;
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

namespace {

size_t pixelHash(const QImage &image)
{
    const QByteArrayView bits(reinterpret_cast<const char *>(image.constBits()),
                              image.sizeInBytes());
    return qHashMulti(0, image.width(), image.height(), int(image.format()), qHash(bits));
}

} // namespace

quint32 PageResources::addImage(const QImage &image)
{
    auto found = m_imageIndex.constFind(image.cacheKey());
    if (found != m_imageIndex.constEnd())
        return *found;
    // A picture read again for every page (the header's company logo) is a
    // new QImage each time: the same pixels share one entry, so neither this
    // list nor the PDF file's images grow with the pages.
    const size_t pixels = pixelHash(image);
    for (auto same = m_imageByPixels.constFind(pixels);
         same != m_imageByPixels.constEnd() && same.key() == pixels; ++same)
        if (m_images[*same] == image)
            return *same;
    m_images.push_back(image);
    const quint32 index = quint32(m_images.size() - 1);
    m_imageIndex.insert(image.cacheKey(), index);
    m_imageByPixels.insert(pixels, index);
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

PageResources::Tail PageResources::tailAfter(const Mark &mark) const
{
    Tail tail;
    for (size_t i = mark.styles; i < m_styles.size(); ++i) {
        PageStyle style = m_styles[i];
        // A font's private (with its engine cache) is no more shared once
        // one of its attributes changes.
        const bool kerning = style.font.kerning();
        style.font.setKerning(!kerning);
        style.font.setKerning(kerning);
        tail.styles.push_back(std::move(style));
    }
    for (size_t i = mark.images; i < m_images.size(); ++i)
        tail.images.push_back(m_images[i].copy());
    // Texts are copied on write, with an atomic count: sharing them is safe.
    tail.names.assign(m_names.begin() + std::ptrdiff_t(mark.names), m_names.end());
    return tail;
}

void PageResources::append(Tail &&tail)
{
    std::move(tail.styles.begin(), tail.styles.end(), std::back_inserter(m_styles));
    std::move(tail.images.begin(), tail.images.end(), std::back_inserter(m_images));
    std::move(tail.names.begin(), tail.names.end(), std::back_inserter(m_names));
}

void PageResources::clear()
{
    m_styles.clear();
    m_styleIndex.clear();
    m_images.clear();
    m_imageIndex.clear();
    m_imageByPixels.clear();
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
    QString variable;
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
            p.text = itemText(page, item, pageDescription, variable).toString();
            p.font = style.font;
            p.alignment = alignmentOf(item);
            break;
        case Primitive::Kind::Image: p.image = resources.image(item.text); break;
        case Primitive::Kind::CheckBox: p.checked = item.flags & PageItem::CheckedFlag; break;
        default: break;
        }
        out.items.push_back(std::move(p));
    }
    return out;
}

CheckMark checkMarkIn(const QRectF &box, bool checked)
{
    const double side = std::min(box.width(), box.height());
    CheckMark mark;
    mark.square = QRectF(box.x(), box.y(), side, side);
    mark.checked = checked;
    const auto at = [&](double fx, double fy) {
        return QPointF(box.x() + side * fx, box.y() + side * fy);
    };
    mark.tick = {at(0.2, 0.55), at(0.42, 0.78), at(0.82, 0.22)};
    mark.tickWidth = side * 0.12;
    return mark;
}

void paintPage(const CompactPage &page, const PageResources &resources,
               const QString &pageDescription, PageDevice &device)
{
    QString variable;
    for (const PageItem &item : page.items) {
        const PageStyle &style = resources.style(item.style);
        const QRectF box(item.x, item.y, item.w, item.h);
        switch (Primitive::Kind(item.kind)) {
        case Primitive::Kind::Text:
            if (item.variable() && device.defers(item))
                break;
            device.text(box, style, item.style, alignmentOf(item),
                        itemText(page, item, pageDescription, variable));
            break;
        case Primitive::Kind::Rect: device.rect(box, style); break;
        case Primitive::Kind::Line: device.line(box.topLeft(), box.bottomRight(), style); break;
        case Primitive::Kind::Image: device.image(box, resources.image(item.text)); break;
        case Primitive::Kind::CheckBox:
            device.checkBox(checkMarkIn(box, item.flags & PageItem::CheckedFlag), style);
            break;
        }
    }
}

void paintPage(const CompactPage &page, const PageResources &resources, QPainter &painter,
               const QString &pageDescription)
{
    PainterDevice device(painter);
    paintPage(page, resources, pageDescription, device);
}

} // namespace orven::report
