// Measuring and laying out one band instance: the text each element prints,
// how far growing elements (memos, wrapped texts) stretch, how far what lies
// below them moves, and how tall the band becomes. Sub-reports are not laid
// out here: the band reports where each visible one starts and the
// generator flows their rows.
#pragma once

#include "platform/report/display_format.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

#include <QDateTime>

#include <functional>
#include <unordered_map>
#include <vector>

namespace orven::report {

// What an element's items share, worked out once per generation and looked
// up again only when a handler changed the element's font or colours.
class StyleCache {
public:
    explicit StyleCache(PageResources &resources) : m_resources(resources) {}
    struct Entry {
        QString family;
        double size = 0.0;
        bool bold = false, italic = false;
        QRgb color = 0, fill = 0, pen = 0;
        double penWidth = 0.0;
        QString name;
        QFont font;
        quint32 textStyle = 0, shapeStyle = 0, nameIndex = 0;
        double lineHeight = 0.0;
        double ascent = 0.0;
        // mm per code below 256, found on first use, shared by the style's entries
        mutable const std::vector<float> *advances = nullptr;
    };
    const Entry &of(const Element &element);
    PageResources &resources() { return m_resources; }

    // The width in millimetres of a line in the entry's font at pointSize,
    // as the PDF writer and the painter place it (the glyphs' advances,
    // without kerning); cheap enough to ask for every text of every band.
    double width(const Entry &entry, QStringView text, double pointSize);
    // The entry's text style at a smaller size (a text shrunk to its box).
    quint32 textStyleAt(const Entry &entry, double pointSize);

private:
    PageResources &m_resources;
    std::unordered_map<const Element *, Entry> m_entries;
    std::unordered_map<quint32, std::vector<float>> m_advances; // by text style, per code
    std::unordered_map<quint64, quint32> m_sized;               // style and size in 0.1 pt
};

struct BandContext {
    const DataPipeline *row = nullptr; // the band's pipeline
    NumberSeparators separators;
    QDateTime printTime;
    std::function<QVariant(const Element &)> calcValue; // running value of a data calc
    StyleCache *styles = nullptr;                       // where the items' styles go
};

struct PlacedSubReport {
    SubReport *subReport = nullptr;
    double top = 0.0; // mm in the band, after shifting
};

struct LaidOutBand {
    double height = 0.0;
    std::vector<PageItem> items;             // mm from the band's top-left corner
    QString texts;                           // the items' texts, packed
    std::vector<PlacedSubReport> subReports; // visible ones, top to bottom
    std::vector<size_t> repeated;            // items of elements repeated when continued
};

// The text an element prints for the current row (labels, data texts, calcs,
// memos, the print time); empty for elements without text.
QString elementText(const Element &element, const BandContext &context);

// Every single-line text of a band keeps to its own part of its line: it
// may take free room beside its box (on the side away from its alignment,
// up to kTextGap from the nearest printed text of the line), else it
// shrinks, not below kMinFontSize, else it is cut; a text marked clip is
// cut at its box. The item's box is set to where its text prints, so no
// text draws outside its box and the painters only place what was fitted.
inline constexpr double kTextGap = 0.8;     // mm between two texts of a line
inline constexpr double kMinFontSize = 5.0; // points

LaidOutBand layoutBand(Band &band, double width, const BandContext &context);

// Text measured in millimetres, the same on every device.
double textWidth(const QFont &font, const QString &text);
double lineHeight(const QFont &font);
QStringList wrapText(const QFont &font, const QString &text, double width);
// The longest start of text that fits the width.
QString clipText(const QFont &font, const QString &text, double width);

// The ascent of a font in millimetres, measured as text widths are.
double ascent(const QFont &font);

} // namespace orven::report
