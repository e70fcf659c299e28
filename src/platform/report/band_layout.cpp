// Band measurement. Text is measured on a fixed 1200 dpi image without
// hinting, so a band has the same height on screen, printer and PDF; the
// painter only places the lines measured here.
#include "platform/report/band_layout.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace orven::report {

namespace {

constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerMeasurePixel = 25.4 / kMeasureDpi;

// Only the resolution of this image matters, so one pixel is enough. It is built on the first call
// and shared afterwards. 1200 dpi is 47244.09 dots per metre, stored as 47244.
const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

// Boxes that only touch do not overlap: 0 to 50 and 50 to 100 give false. The small tolerance
// absorbs rounding in the coordinates.
bool overlapsHorizontally(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() - 1e-6 && b.left() < a.right() - 1e-6;
}

} // namespace

QString clipText(const QFont &font, const QString &text, double width)
{
    if (textWidth(font, text) <= width)
        return text;
    // The longest start that fits, found by halving.
    qsizetype fits = 0, over = text.size();
    // The first fits characters are known to fit and the first over characters are known not to;
    // each step halves the gap until they are neighbours. Nothing is measured for fits = 0, so a
    // width too small for one character gives an empty string.
    while (over - fits > 1) {
        const qsizetype middle = (fits + over) / 2;
        if (textWidth(font, text.left(middle)) <= width)
            fits = middle;
        else
            over = middle;
    }
    return text.left(fits);
}

double textWidth(const QFont &font, const QString &text)
{
    QFontMetricsF metrics(font, &measureDevice());
    return metrics.horizontalAdvance(text) * kMmPerMeasurePixel;
}

double ascent(const QFont &font)
{
    QFontMetricsF metrics(font, &measureDevice());
    return metrics.ascent() * kMmPerMeasurePixel;
}

// Returns the measured style of an element, worked out again only when a property it depends on
// has changed since the last call. layoutBand keeps pointers to these entries while it asks for
// those of further elements, so m_entries must not move its entries when it grows.
const StyleCache::Entry &StyleCache::of(const Element &e)
{
    Entry &entry = m_entries[&e];
    // A line height that is not positive marks an entry not filled in yet. Any new property that
    // affects the font, the styles or the name must be compared here and copied below, or a
    // changed element would print with its old look.
    const bool same = entry.lineHeight > 0.0 && entry.size == e.fontSize && entry.bold == e.bold &&
                      entry.italic == e.italic && entry.color == e.color.rgba() &&
                      entry.fill == e.fill.rgba() && entry.pen == e.penColor.rgba() &&
                      entry.penWidth == e.penWidth && entry.family == e.fontFamily &&
                      entry.name == e.name;
    if (same)
        return entry;
    entry.family = e.fontFamily;
    entry.size = e.fontSize;
    entry.bold = e.bold;
    entry.italic = e.italic;
    entry.color = e.color.rgba();
    entry.fill = e.fill.rgba();
    entry.pen = e.penColor.rgba();
    entry.penWidth = e.penWidth;
    entry.name = e.name;
    entry.font = reportFont(e.fontFamily, e.fontSize, e.bold, e.italic);
    entry.lineHeight = lineHeight(entry.font);
    entry.ascent = ascent(entry.font);
    // The old table belongs to the former text style; width() looks up the right one on its next
    // call.
    entry.advances = nullptr;

    PageStyle text;
    text.font = entry.font;
    text.color = e.color;
    text.ascent = entry.ascent;
    // The key spells out the values that set this style apart, and the "t" and "s" prefixes keep
    // text and shape keys from meeting. textStyleAt builds its key in the same form, so the two
    // must be changed together.
    const QString textKey = QStringLiteral("t|%1|%2|%3|%4|%5")
                                .arg(entry.font.key())
                                .arg(e.fontSize)
                                .arg(int(e.bold))
                                .arg(int(e.italic))
                                .arg(e.color.rgba());
    entry.textStyle = m_resources.addStyle(textKey, text);
    PageStyle shape;
    shape.color = e.penColor;
    shape.fill = e.fill;
    shape.penWidth = e.penWidth;
    const QString shapeKey =
        QStringLiteral("s|%1|%2|%3").arg(e.penColor.rgba()).arg(e.fill.rgba()).arg(e.penWidth);
    entry.shapeStyle = m_resources.addStyle(shapeKey, shape);
    entry.nameIndex = m_resources.addName(e.name);
    return entry;
}

// Adds up stored advances of single characters instead of measuring the string, as this runs for
// the texts of each band laid out. The sum is for the entry's own size and is scaled in
// proportion: 20 mm at 10 pt counts as 16 mm at 8 pt.
double StyleCache::width(const Entry &entry, QStringView text, double pointSize)
{
    constexpr char16_t kTable = 256;
    if (!entry.advances) {
        // One table per text style, shared by the elements that use it.
        std::vector<float> &advances = m_advances[entry.textStyle];
        if (advances.empty()) {
            QFontMetricsF metrics(entry.font, &measureDevice());
            advances.resize(kTable);
            for (char16_t c = 0; c < kTable; ++c)
                advances[c] = float(metrics.horizontalAdvance(QChar(c)) * kMmPerMeasurePixel);
        }
        entry.advances = &advances; // the map's nodes stay where they are
    }
    const float *advances = entry.advances->data();
    double sum = 0.0;
    for (QChar c : text) {
        // The table covers codes 0 to 255. One character beyond it, such as the euro sign, sends
        // the whole text to textWidth, and the partial sum is dropped.
        if (c.unicode() >= kTable)
            return textWidth(entry.font, text.toString()) * pointSize / entry.size;
        sum += advances[c.unicode()];
    }
    return sum * pointSize / entry.size;
}

quint32 StyleCache::textStyleAt(const Entry &entry, double pointSize)
{
    // The style index fills the upper 32 bits and the size in tenths of a point the lower, so 7.5
    // pt is stored as 75. Sizes that round to the same tenth share one style.
    const quint64 key = (quint64(entry.textStyle) << 32) | quint64(std::lround(pointSize * 10));
    const auto found = m_sized.find(key);
    if (found != m_sized.end())
        return found->second;
    PageStyle text;
    text.font = reportFont(entry.family, pointSize, entry.bold, entry.italic);
    text.color = QColor::fromRgba(entry.color);
    text.ascent = ascent(text.font);
    const QString textKey = QStringLiteral("t|%1|%2|%3|%4|%5")
                                .arg(text.font.key())
                                .arg(pointSize)
                                .arg(int(entry.bold))
                                .arg(int(entry.italic))
                                .arg(entry.color);
    const quint32 index = m_resources.addStyle(textKey, text);
    m_sized.emplace(key, index);
    return index;
}

double lineHeight(const QFont &font)
{
    // Qt's height() is ascent plus descent without the leading, so stacked lines follow each other
    // with no extra gap.
    QFontMetricsF metrics(font, &measureDevice());
    return metrics.height() * kMmPerMeasurePixel;
}

// Fills each line with as many words as fit and starts a new one at the first that does not. The
// result has at least one line, since empty text or an empty paragraph gives an empty line. Spaces
// at the start of a paragraph are dropped, because a word joined to an empty line takes no space
// before it.
QStringList wrapText(const QFont &font, const QString &text, double width)
{
    QStringList lines;
    const QStringList paragraphs = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        const QStringList words = paragraph.split(QLatin1Char(' '));
        QString line;
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || textWidth(font, candidate) <= width + 1e-6) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
            // A word wider than the box is cut where it overflows.
            while (textWidth(font, line) > width + 1e-6 && line.size() > 1) {
                int cut = line.size() - 1;
                // The cut stops at one character even if that is too wide, so each pass shortens
                // the line and the loop ends for a box of any width.
                while (cut > 1 && textWidth(font, line.left(cut)) > width + 1e-6)
                    --cut;
                lines << line.left(cut);
                // The rest stays the current line, and the next word may still join it.
                line = line.mid(cut);
            }
        }
        lines << line;
    }
    return lines;
}

QString elementText(const Element &element, const BandContext &context)
{
    switch (element.kind) {
    case ElementKind::Label:
    case ElementKind::Memo: return element.text;
    case ElementKind::DataText: {
        // An element's own pipeline goes before the band's row. With neither, an empty value is
        // formatted.
        const DataPipeline *source = element.pipeline ? element.pipeline : context.row;
        const QVariant value = source ? source->value(element.field) : QVariant();
        return formatValue(value, element.format, context.separators, element.blankWhenZero);
    }
    case ElementKind::DataCalc: {
        // A calculation without a calcValue callback prints as zero, subject to the element's
        // format and blankWhenZero.
        const QVariant value = context.calcValue ? context.calcValue(element) : QVariant(0.0);
        return formatValue(value, element.format, context.separators, element.blankWhenZero);
    }
    case ElementKind::SystemVariable:
        if (element.variable == SystemVariableKind::PrintDateTime)
            return formatDateTime(context.printTime, element.format.isEmpty()
                                                         ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                         : element.format);
        // The other system variables have no text at layout time; layoutBand marks their items
        // with a flag instead.
        return {};
    default: return {};
    }
}

namespace {

// A line of text of the band, for the fit: where it may print and where it
// prints.
struct LineText {
    // An index and not a pointer, because the items vector may reallocate while the band is still
    // being laid out.
    size_t item = 0; // in the band's items
    QString text;
    const StyleCache::Entry *style = nullptr;
    double left = 0.0, right = 0.0; // its box
    double top = 0.0, bottom = 0.0;
    double width = 0.0;                   // of the text at its size
    double inkLeft = 0.0, inkRight = 0.0; // where it prints; empty when equal
    bool fitted = false;                  // to be fitted; false: printed as it is
    bool clip = false;
    bool number = false; // a formatted figure: never cut, marked when too wide
};

// True for text such as "-1.234,50": digits, points, commas and minus signs, with at least one
// digit. "--", "12 %" and "01/02" are not figures.
bool isFigure(const QString &text)
{
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-'))
            return false;
    }
    return digit;
}

// Works out where a text of the given width prints from the alignment flags, right going before
// centre. In a box from 10 to 30, a width of 8 prints at 22 to 30 on the right, 16 to 24 centred
// and 10 to 18 on the left. A width larger than the box reaches past it.
void setInk(LineText &line, const PageItem &item, double width)
{
    if (item.flags & PageItem::AlignRightFlag) {
        line.inkLeft = line.right - width;
        line.inkRight = line.right;
    } else if (item.flags & PageItem::AlignCenterFlag) {
        const double centre = (line.left + line.right) / 2.0;
        line.inkLeft = centre - width / 2.0;
        line.inkRight = centre + width / 2.0;
    } else {
        line.inkLeft = line.left;
        line.inkRight = line.left + width;
    }
}

// The fit rule of layoutBand's header comment. Texts are fitted in the
// band's order; each keeps clear of the texts already fitted and of the
// others as they would print cut at their boxes.
void fitLines(std::vector<LineText> &lines, std::vector<PageItem> &items, double bandWidth,
              StyleCache &styles)
{
    constexpr double kSameLine = 0.3; // mm two lines must share to be on one line
    // All the texts get a provisional place first, limited to their boxes, because the loop below
    // compares each line with those after it as well. Each place is replaced by the final one when
    // its line is fitted, so the order of lines affects the result.
    for (LineText &line : lines)
        if (line.fitted)
            setInk(line, items[line.item], std::min(line.width, line.right - line.left));
    for (LineText &line : lines) {
        if (!line.fitted)
            continue;
        PageItem &item = items[line.item];
        const bool right = item.flags & PageItem::AlignRightFlag;
        const bool centre = item.flags & PageItem::AlignCenterFlag;
        // The anchor is the point that stays put when the text changes width, and it decides on
        // which side a neighbour counts.
        const double anchor = right    ? line.right
                              : centre ? (line.left + line.right) / 2.0
                                       : line.left;
        double leftLimit = 0.0, rightLimit = bandWidth;
        for (const LineText &other : lines) {
            if (&other == &line || other.inkRight <= other.inkLeft)
                continue;
            // Only lines that share at least 0.3 mm of height are neighbours; a slight overlap of
            // two rows of text does not limit either.
            if (std::min(line.bottom, other.bottom) - std::max(line.top, other.top) < kSameLine)
                continue;
            // With kTextGap as the distance to keep, a neighbour printing from 50 to 70 moves the
            // right limit of a text anchored at 10 to 50 less the gap.
            if (other.inkRight <= anchor + 1e-6)
                leftLimit = std::max(leftLimit, other.inkRight + kTextGap);
            else if (other.inkLeft >= anchor - 1e-6)
                rightLimit = std::min(rightLimit, other.inkLeft - kTextGap);
            // one printing across the anchor overlaps by design: left as it is
        }
        // A centred text grows equally both ways, so the nearer limit counts twice: an anchor at
        // 50 with limits 20 and 70 gives 2 x 20 = 40 mm. The others may run past their box on one
        // side as far as the neighbour or the band's edge.
        double room = right    ? line.right - leftLimit
                      : centre ? 2.0 * std::min(anchor - leftLimit, rightLimit - anchor)
                               : rightLimit - line.left;
        if (line.clip)
            room = std::min(room, line.right - line.left);
        // Neighbours closer than the gap could make the room negative.
        room = std::max(room, 0.0);

        const double size = line.style->size;
        double printed = line.width;
        if (printed > room + 1e-6 && !line.clip && size > kMinFontSize) {
            // The size shrinks in proportion to the room and is rounded down to a tenth, as
            // rounding up could overflow again: 10 pt, 52 mm wide, in 40 mm gives 7.69 and so 7.6
            // pt. It does not go below kMinFontSize.
            const double smaller =
                std::max(kMinFontSize, std::floor(size * room / printed * 10.0) / 10.0);
            const quint32 smallerStyle = styles.textStyleAt(*line.style, smaller);
            // A smaller font has a smaller ascent, so the item's top moves down by the difference:
            // from 3.5 mm to 2.8 mm it moves 0.7 mm.
            item.style = smallerStyle;
            // On the baseline of the size it was designed at.
            item.y += line.style->ascent - styles.resources().style(smallerStyle).ascent;
            printed = styles.width(*line.style, line.text, smaller);
            line.width = printed;
            // Reached only when the smallest size allowed is still too wide. The marks are tried
            // at the designed size, and the style and the baseline shift made above are then
            // undone.
            if (printed > room + 1e-6 && line.number &&
                styles.width(*line.style, u"###", size) <= room + 1e-6) {
                // A figure cut would read as another: it shows as "###", at its size.
                item.style = line.style->textStyle;
                item.y -= line.style->ascent - styles.resources().style(smallerStyle).ascent;
                line.text = QStringLiteral("###");
                printed = styles.width(*line.style, line.text, size);
            } else if (printed > room + 1e-6) {
                // Even at the smallest size it does not fit: cut at that size.
                if (line.number)
                    line.text = QStringLiteral("###");
                qsizetype fits = line.text.size();
                while (fits > 0 && styles.width(*line.style, QStringView(line.text).left(fits),
                                                smaller) > room + 1e-6)
                    --fits;
                line.text.truncate(fits);
                printed = styles.width(*line.style, line.text, smaller);
            }
        } else if (printed > room + 1e-6) {
            // Text marked to clip, or already at or below the smallest size, keeps its size and
            // loses its end.
            line.text = clipText(line.style->font, line.text, room);
            printed = styles.width(*line.style, line.text, size);
        }
        // Later lines of the loop must see where this one really prints.
        setInk(line, item, printed);
        // The box is where the text prints when that reaches past the box.
        if (line.inkLeft < line.left || line.inkRight > line.right) {
            // The box is widened to cover both itself and the text, which leaves the aligned
            // position unchanged. A centred text printing at 7 to 33 in a box from 10 to 30 gets 7
            // to 33, whose centre is still 20.
            item.x = std::min(line.inkLeft, line.left);
            item.w = std::max(line.inkRight, line.right) - item.x;
            if (right)
                item.x = line.right - item.w;
        }
    }
}

// Things that can grow or move, in the order they sit in the band.
struct Piece {
    // Either element or subReport is set, and the other is null; the loop in layoutBand branches
    // on that.
    const Element *element = nullptr;
    SubReport *subReport = nullptr;
    // Stays as designed throughout, since what lies below what is judged on the design and not on
    // moved positions.
    QRectF design;
    // How far the piece moves down, and in growth how much taller it becomes; their sum is what it
    // passes on to pieces below it.
    double shift = 0.0;
    double growth = 0.0;
    bool fixed = false;
};

} // namespace

// Places the visible pieces from top to bottom, pushing them down where something above has grown,
// then fits the single lines of text against each other, and last works out the band's height.
// Sub-reports only get a top position here, not a height.
LaidOutBand layoutBand(Band &band, double width, const BandContext &context)
{
    LaidOutBand out;
    out.items.reserve(band.elements.size());

    // Reused from band to band: a band is laid out once per row.
    thread_local std::vector<Piece> pieces;
    // The list keeps its memory between calls but not its content. As it is shared within the
    // thread, the calcValue callback must not lay out another band while this call runs.
    pieces.clear();
    for (const Element &e : band.elements)
        if (e.visible)
            pieces.push_back({&e, nullptr, e.box, 0.0, 0.0, e.fixedPosition});
    for (SubReport &s : band.subReports) {
        if (!s.visible)
            continue;
        // A width of 0 means the rest of the band: with a band of 190 mm and a left of 20 mm it is
        // 170 mm.
        const double w = s.width > 0 ? s.width : width - s.left;
        pieces.push_back({nullptr, &s, QRectF(s.left, s.top, w, 0.0), 0.0, 0.0, s.fixedPosition});
    }
    const auto above = [](const Piece &a, const Piece &b) {
        return a.design.top() < b.design.top();
    };
    // The shifts below look only at earlier pieces, so the order must go by designed top. Most of
    // the cost is saved when the design is already in order, and the stable sort keeps the band's
    // order for equal tops.
    if (!std::is_sorted(pieces.begin(), pieces.end(), above))
        std::stable_sort(pieces.begin(), pieces.end(), above);

    double lowestDesign = 0.0;
    // Hidden elements count too, so hiding the lowest one does not make the others look as if they
    // had extended the band.
    for (const Element &e : band.elements)
        lowestDesign = std::max(lowestDesign, e.box.bottom());
    double lowestPrinted = 0.0;
    double extension = 0.0;
    thread_local std::vector<LineText> lineTexts;
    lineTexts.clear();

    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece &piece = pieces[i];
        if (!piece.fixed) {
            // Earlier pieces already have their final shift and growth, so one pass is enough.
            for (size_t j = 0; j < i; ++j) {
                const Piece &above = pieces[j];
                if (above.growth + above.shift <= 0.0)
                    continue;
                const bool below = above.design.bottom() <= piece.design.top() + 1e-6 &&
                                   overlapsHorizontally(above.design, piece.design);
                // shiftRelativeTo ties an element to a named one even when they do not overlap
                // sideways, provided that one comes earlier in the order.
                const bool tied = piece.element && above.element &&
                                  !piece.element->shiftRelativeTo.isEmpty() &&
                                  piece.element->shiftRelativeTo == above.element->name;
                // The largest push counts, not the sum. If one piece grew by 10 and the next moved
                // by 10 and grew by 5, a piece under both moves by 15, because the 10 is already
                // in the second one's shift.
                if (below || tied)
                    piece.shift = std::max(piece.shift, above.shift + above.growth);
            }
        }
        if (piece.subReport) {
            out.subReports.push_back({piece.subReport, piece.design.top() + piece.shift});
            continue;
        }

        const Element &e = *piece.element;
        // The items this element makes (on whichever path below) are noted
        // when it is marked to repeat over a continued list.
        const size_t firstItem = out.items.size();
        // The destructor does the noting, so it runs at the end of the iteration and also on the
        // continue of the single-line path. It must therefore be declared before any item is
        // added.
        struct Repeated {
            LaidOutBand &out;
            size_t first;
            bool on;
            ~Repeated()
            {
                for (size_t i = first; on && i < out.items.size(); ++i)
                    out.repeated.push_back(i);
            }
        } repeated{out, firstItem, e.repeatWhenContinued};
        QRectF box = e.box.translated(0.0, piece.shift);
        const StyleCache::Entry &style = context.styles->of(e);
        PageItem item;
        item.element = style.nameIndex;
        const bool hasText = e.kind == ElementKind::Label || e.kind == ElementKind::Memo ||
                             e.kind == ElementKind::DataText || e.kind == ElementKind::DataCalc ||
                             e.kind == ElementKind::SystemVariable;
        if (hasText) {
            // These depend on the page, so no text is known yet; the item is made all the same,
            // although its text is empty.
            const bool pageVariable = e.kind == ElementKind::SystemVariable &&
                                      e.variable != SystemVariableKind::PrintDateTime;
            QString text = pageVariable ? QString() : elementText(e, context);
            const double lh = style.lineHeight;
            const bool severalLines = e.stretches() || text.contains(QLatin1Char('\n'));
            item.kind = quint8(Primitive::Kind::Text);
            item.style = style.textStyle;
            const Qt::Alignment align = e.alignment & Qt::AlignHorizontal_Mask;
            if (align & Qt::AlignRight)
                item.flags |= PageItem::AlignRightFlag;
            else if (align & Qt::AlignHCenter)
                item.flags |= PageItem::AlignCenterFlag;
            // One is added so that the first variable differs from an item with no variable, whose
            // bits are 0.
            if (pageVariable)
                item.flags |= quint8((int(e.variable) + 1) << PageItem::VariableShift);
            // Packs the line's characters at the end of out.texts and stores their start and
            // length in the item. The length is kept in 16 bits, so a line is cut at 65535
            // characters. The one item is reused, and push_back stores a copy for each line.
            auto addLine = [&](QStringView line, double top) {
                item.x = box.left();
                item.y = top;
                item.w = box.width();
                item.h = lh;
                item.text = quint32(out.texts.size());
                item.length = quint16(std::min<qsizetype>(line.size(), 0xffff));
                out.texts.append(line.left(item.length));
                out.items.push_back(item);
            };
            if (!severalLines) {
                // The common case: one line, placed as designed; its text is
                // packed once fitted.
                if (!text.isEmpty() || pageVariable) {
                    item.x = box.left();
                    item.y = box.top();
                    item.w = box.width();
                    item.h = lh;
                    LineText line;
                    line.item = out.items.size();
                    line.style = &style;
                    line.left = box.left();
                    line.right = box.right();
                    line.top = box.top();
                    line.bottom = box.top() + lh;
                    line.clip = e.clip;
                    if (pageVariable) {
                        // Its text comes when the page is painted: it holds its box.
                        line.inkLeft = line.left;
                        line.inkRight = line.right;
                    } else {
                        line.fitted = true;
                        // Only data fields and calculations count as figures; a label reading
                        // "2024" is treated as plain text.
                        line.number =
                            (e.kind == ElementKind::DataText || e.kind == ElementKind::DataCalc) &&
                            isFigure(text);
                        line.width = context.styles->width(style, text, style.size);
                        // Moved last, since isFigure and width() above still read the text.
                        line.text = std::move(text);
                    }
                    out.items.push_back(item);
                    lineTexts.push_back(std::move(line));
                }
                // An empty text still takes up its box, so a blank value does not change the
                // height of the band.
                lowestPrinted = std::max(lowestPrinted, box.bottom());
                extension = std::max(extension, box.bottom() - lowestDesign);
                continue;
            }
            QStringList lines;
            if (e.stretches())
                lines = wrapText(style.font, text, e.box.width());
            else
                lines = text.split(QLatin1Char('\n'));
            if (e.clip && !e.stretches())
                for (QString &line : lines)
                    line = clipText(style.font, line, e.box.width());
            if (e.stretches()) {
                // Three lines of 4 mm in a box of 5 mm need 12 mm, so the piece grows by 7 mm and
                // pushes down what lies below. Text that needs less leaves the box as designed.
                const double needed = lines.size() * lh;
                if (needed > box.height()) {
                    piece.growth = needed - box.height();
                    box.setHeight(needed);
                }
            }
            for (int n = 0; n < lines.size(); ++n)
                if (!lines[n].isEmpty() || pageVariable) {
                    // Printed as wrapped or cut: the fit keeps the others clear of it.
                    LineText line;
                    // Empty lines make no item but still count in n, so the lines after them keep
                    // their distance.
                    line.item = out.items.size();
                    line.style = &style;
                    line.left = box.left();
                    line.right = box.right();
                    line.top = box.top() + n * lh;
                    line.bottom = line.top + lh;
                    addLine(lines[n], line.top);
                    // fitted stays false, so fitLines leaves this line alone and only reads its
                    // place. A width beyond the box is counted up to the box.
                    setInk(
                        line, item,
                        std::min(context.styles->width(style, lines[n], style.size), box.width()));
                    lineTexts.push_back(std::move(line));
                }
        } else {
            item.x = box.left();
            item.y = box.top();
            item.w = box.width();
            item.h = box.height();
            item.style = style.shapeStyle;
            switch (e.kind) {
            case ElementKind::Image:
                item.kind = quint8(Primitive::Kind::Image);
                // For an image the text field holds the index of the picture in the resources, not
                // a place in out.texts.
                item.text = context.styles->resources().addImage(e.image);
                break;
            case ElementKind::CheckBox:
                item.kind = quint8(Primitive::Kind::CheckBox);
                if (e.checked)
                    item.flags |= PageItem::CheckedFlag;
                break;
            case ElementKind::Shape: item.kind = quint8(Primitive::Kind::Rect); break;
            case ElementKind::Line:
                item.kind = quint8(Primitive::Kind::Line);
                // The longer side of the box gives the direction: 100 by 2 mm is a horizontal line
                // along the top, 2 by 100 mm a vertical one along the left.
                if (box.width() >= box.height())
                    item.h = 0;
                else
                    item.w = 0;
                break;
            default: break;
            }
            out.items.push_back(item);
        }
        lowestPrinted = std::max(lowestPrinted, box.bottom());
        // Measures how far the print reaches below the lowest designed edge; it stays 0 when
        // nothing does.
        extension = std::max(extension, box.bottom() - lowestDesign);
    }

    if (!lineTexts.empty()) {
        // Fitting waits until all pieces are placed, as it needs every neighbour's final height.
        // It changes items but adds none, so the indices kept in the lines and in out.repeated
        // stay valid.
        fitLines(lineTexts, out.items, width, *context.styles);
        for (const LineText &line : lineTexts) {
            if (!line.fitted)
                continue;
            PageItem &item = out.items[line.item];
            // The text is packed only now because the fit may have shortened it or replaced it.
            item.text = quint32(out.texts.size());
            item.length = quint16(std::min<qsizetype>(line.text.size(), 0xffff));
            out.texts.append(QStringView(line.text).left(item.length));
        }
    }

    if (band.shrinkToContent) {
        // The designed height is ignored here: the band ends at the lowest printed box or at the
        // top of a sub-report further down.
        double lowest = lowestPrinted;
        for (const PlacedSubReport &s : out.subReports)
            lowest = std::max(lowest, s.top);
        out.height = lowest;
    } else {
        // The space designed under the lowest element is kept: a band of 10 mm whose lowest
        // element ends at 8 mm but prints down to 15 mm becomes 17 mm high.
        out.height = band.height + std::max(0.0, extension);
    }
    return out;
}

} // namespace orven::report
