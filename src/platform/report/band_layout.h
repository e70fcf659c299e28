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
#include <vector>

namespace orven::report {

struct BandContext {
    const DataPipeline *row = nullptr;          // the band's pipeline
    NumberSeparators separators;
    QDateTime printTime;
    std::function<QVariant(const Element &)> calcValue;   // running value of a data calc
};

struct PageVariable {
    int item = 0;                               // index into LaidOutBand::items
    SystemVariableKind kind = SystemVariableKind::PageNumber;
};

struct PlacedSubReport {
    SubReport *subReport = nullptr;
    double top = 0.0;                           // mm in the band, after shifting
};

struct LaidOutBand {
    double height = 0.0;
    std::vector<Primitive> items;               // mm from the band's top-left corner
    std::vector<PageVariable> pageVariables;    // texts known once pages are numbered
    std::vector<PlacedSubReport> subReports;    // visible ones, top to bottom
};

// The text an element prints for the current row (labels, data texts, calcs,
// memos, the print time); empty for elements without text.
QString elementText(const Element &element, const BandContext &context);

LaidOutBand layoutBand(Band &band, double width, const BandContext &context);

// Text measured in millimetres, the same on every device.
double textWidth(const QFont &font, const QString &text);
double lineHeight(const QFont &font);
QStringList wrapText(const QFont &font, const QString &text, double width);
// The longest start of text that fits the width.
QString clipText(const QFont &font, const QString &text, double width);

QString pageVariableText(SystemVariableKind kind, int number, int count,
                         const QString &pageDescription);

} // namespace orven::report
