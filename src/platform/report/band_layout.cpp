// Band measurement. Text is measured on a fixed 1200 dpi image without
// hinting, so a band has the same height on screen, printer and PDF; the
// painter only places the lines measured here.
#include "platform/report/band_layout.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace orven::report {

namespace {

constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerMeasurePixel = 25.4 / kMeasureDpi;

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

QFont elementFont(const Element &e)
{
    return reportFont(e.fontFamily, e.fontSize, e.bold, e.italic);
}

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

double lineHeight(const QFont &font)
{
    QFontMetricsF metrics(font, &measureDevice());
    return metrics.height() * kMmPerMeasurePixel;
}

QStringList wrapText(const QFont &font, const QString &text, double width)
{
    QStringList lines;
    const QStringList paragraphs =
        QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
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
                while (cut > 1 && textWidth(font, line.left(cut)) > width + 1e-6)
                    --cut;
                lines << line.left(cut);
                line = line.mid(cut);
            }
        }
        lines << line;
    }
    return lines;
}

QString pageVariableText(SystemVariableKind kind, int number, int count,
                         const QString &pageDescription)
{
    switch (kind) {
    case SystemVariableKind::PageNumber:
        return QString::number(number);
    case SystemVariableKind::PageCount:
        return QString::number(count);
    case SystemVariableKind::PageNofM:
        return pageDescription.arg(number).arg(count);
    case SystemVariableKind::PrintDateTime:
        break;
    }
    return {};
}

QString elementText(const Element &element, const BandContext &context)
{
    switch (element.kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
        return element.text;
    case ElementKind::DataText: {
        const DataPipeline *source = element.pipeline ? element.pipeline : context.row;
        const QVariant value = source ? source->value(element.field) : QVariant();
        return formatValue(value, element.format, context.separators, element.blankWhenZero);
    }
    case ElementKind::DataCalc: {
        const QVariant value = context.calcValue ? context.calcValue(element) : QVariant(0.0);
        return formatValue(value, element.format, context.separators, element.blankWhenZero);
    }
    case ElementKind::SystemVariable:
        if (element.variable == SystemVariableKind::PrintDateTime)
            return formatDateTime(context.printTime, element.format.isEmpty()
                                                         ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                         : element.format);
        return {};
    default:
        return {};
    }
}

LaidOutBand layoutBand(Band &band, double width, const BandContext &context)
{
    LaidOutBand out;

    // Things that can grow or move, in the order they sit in the band.
    struct Piece {
        const Element *element = nullptr;
        SubReport *subReport = nullptr;
        QRectF design;
        double shift = 0.0;
        double growth = 0.0;
        bool fixed = false;
    };
    std::vector<Piece> pieces;
    for (const Element &e : band.elements)
        if (e.visible)
            pieces.push_back({&e, nullptr, e.box, 0.0, 0.0, e.fixedPosition});
    for (SubReport &s : band.subReports) {
        if (!s.visible)
            continue;
        const double w = s.width > 0 ? s.width : width - s.left;
        pieces.push_back({nullptr, &s, QRectF(s.left, s.top, w, 0.0), 0.0, 0.0, s.fixedPosition});
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) {
        return a.design.top() < b.design.top();
    });

    double lowestDesign = 0.0;
    for (const Element &e : band.elements)
        lowestDesign = std::max(lowestDesign, e.box.bottom());
    double lowestPrinted = 0.0;
    double extension = 0.0;

    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece &piece = pieces[i];
        if (!piece.fixed) {
            for (size_t j = 0; j < i; ++j) {
                const Piece &above = pieces[j];
                if (above.growth + above.shift <= 0.0)
                    continue;
                const bool below = above.design.bottom() <= piece.design.top() + 1e-6
                                   && overlapsHorizontally(above.design, piece.design);
                const bool tied = piece.element && above.element
                                  && !piece.element->shiftRelativeTo.isEmpty()
                                  && piece.element->shiftRelativeTo == above.element->name;
                if (below || tied)
                    piece.shift = std::max(piece.shift, above.shift + above.growth);
            }
        }
        if (piece.subReport) {
            out.subReports.push_back({piece.subReport, piece.design.top() + piece.shift});
            continue;
        }

        const Element &e = *piece.element;
        QRectF box = e.box.translated(0.0, piece.shift);
        const QString text = elementText(e, context);
        const bool hasText = e.kind == ElementKind::Label || e.kind == ElementKind::Memo
                             || e.kind == ElementKind::DataText || e.kind == ElementKind::DataCalc
                             || e.kind == ElementKind::SystemVariable;
        if (hasText) {
            const QFont font = elementFont(e);
            const double lh = lineHeight(font);
            QStringList lines = e.stretches() ? wrapText(font, text, e.box.width())
                                              : text.split(QLatin1Char('\n'));
            if (e.clip && !e.stretches())
                for (QString &line : lines)
                    line = clipText(font, line, e.box.width());
            if (e.stretches()) {
                const double needed = lines.size() * lh;
                if (needed > box.height()) {
                    piece.growth = needed - box.height();
                    box.setHeight(needed);
                }
            }
            const bool pageVariable = e.kind == ElementKind::SystemVariable
                                      && e.variable != SystemVariableKind::PrintDateTime;
            for (int n = 0; n < lines.size(); ++n) {
                if (lines[n].isEmpty() && !pageVariable)
                    continue;
                Primitive p;
                p.kind = Primitive::Kind::Text;
                p.rect = QRectF(box.left(), box.top() + n * lh, box.width(), lh);
                p.text = lines[n];
                p.font = font;
                p.color = e.color;
                p.alignment = e.alignment & Qt::AlignHorizontal_Mask;
                p.element = e.name;
                if (pageVariable)
                    out.pageVariables.push_back({int(out.items.size()), e.variable});
                out.items.push_back(std::move(p));
            }
        } else {
            Primitive p;
            p.rect = box;
            p.element = e.name;
            p.color = e.penColor;
            p.penWidth = e.penWidth;
            switch (e.kind) {
            case ElementKind::Image:
                p.kind = Primitive::Kind::Image;
                p.image = e.image;
                break;
            case ElementKind::CheckBox:
                p.kind = Primitive::Kind::CheckBox;
                p.checked = e.checked;
                break;
            case ElementKind::Shape:
                p.kind = Primitive::Kind::Rect;
                p.fill = e.fill;
                break;
            case ElementKind::Line:
                p.kind = Primitive::Kind::Line;
                if (box.width() >= box.height())
                    p.rect = QRectF(box.left(), box.top(), box.width(), 0);
                else
                    p.rect = QRectF(box.left(), box.top(), 0, box.height());
                break;
            default:
                break;
            }
            out.items.push_back(std::move(p));
        }
        lowestPrinted = std::max(lowestPrinted, box.bottom());
        extension = std::max(extension, box.bottom() - lowestDesign);
    }

    if (band.shrinkToContent) {
        double lowest = lowestPrinted;
        for (const PlacedSubReport &s : out.subReports)
            lowest = std::max(lowest, s.top);
        out.height = lowest;
    } else {
        out.height = band.height + std::max(0.0, extension);
    }
    return out;
}

} // namespace orven::report
