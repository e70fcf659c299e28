// Query to worksheet. The rules mirror what the report screens offer: the
// direct workbook export keeps each field's type, the spreadsheet-program
// export converts the text a field shows. Integers wider than 32 bits go
// as text: a spreadsheet number would round them past 15 digits.
#include "platform/xlsx/query_sheet.h"

#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/format/format_settings.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace orven::xlsx {

namespace {

bool isNumeric(const db::Value &v)
{
    switch (v.type()) {
    case db::ValueType::Integer:
    case db::ValueType::Number:
    case db::ValueType::Date:
    case db::ValueType::DateTime: return true;
    default: return false;
    }
}

bool fitsInt32(double x)
{
    return x == std::floor(x) && x >= std::numeric_limits<std::int32_t>::min() &&
           x <= std::numeric_limits<std::int32_t>::max();
}

void writeAsShown(Worksheet &sheet, int row, int column, const db::Value &value,
                  const std::string &text)
{
    try {
        const double number = format::strToFloat(text);
        sheet.writeNumber(row, column, isNumeric(value) ? value.toNumber() : number);
        return;
    } catch (const db::ConversionError &) {
    }
    try {
        const double date = format::strToDate(text);
        sheet.writeDate(row, column, isNumeric(value) ? value.toDateTime() : date);
        return;
    } catch (const db::ConversionError &) {
    }
    sheet.writeText(row, column, text);
}

} // namespace

std::string captionOf(const Captions &captions, const std::string &fieldName)
{
    const auto found = captions.find(text::upperAscii(fieldName));
    return found != captions.end() ? found->second : fieldName;
}

std::string displayText(const db::Value &value)
{
    switch (value.type()) {
    case db::ValueType::Number: return format::floatToStr(value.toNumber());
    case db::ValueType::Date:
    case db::ValueType::DateTime: return format::dateTimeToStr(value.toDateTime());
    default: return value.toText();
    }
}

void writeHeader(Worksheet &sheet, int row, int firstColumn, const db::Query &query,
                 const Captions &captions)
{
    for (int c = 0; c < query.fieldCount(); ++c)
        sheet.writeText(row, firstColumn + c, captionOf(captions, query.field(c).name()));
}

void writeRowByFieldType(Worksheet &sheet, int row, int firstColumn, const db::Query &query)
{
    for (int c = 0; c < query.fieldCount(); ++c) {
        const db::Field &field = query.field(c);
        const db::Value &v = field.value();
        const int column = firstColumn + c;
        if (v.isNull())
            continue;
        if (isNumeric(v)) {
            switch (field.type()) {
            case db::FieldType::Number: sheet.writeNumber(row, column, v.toNumber()); continue;
            case db::FieldType::Integer:
                if (fitsInt32(v.toNumber())) {
                    sheet.writeNumber(row, column, v.toNumber());
                    continue;
                }
                break;
            case db::FieldType::DateTime: sheet.writeDate(row, column, v.toDateTime()); continue;
            default: break;
            }
        }
        sheet.writeText(row, column, displayText(v));
    }
}

int writeQueryByFieldType(Worksheet &sheet, db::Query &query, const Captions &captions,
                          const Progress &progress)
{
    writeHeader(sheet, 0, 0, query, captions);
    const int total = query.recordCount();
    int written = 0;
    for (query.first(); !query.eof(); query.next()) {
        writeRowByFieldType(sheet, written + 1, 0, query);
        ++written;
        if (progress)
            progress(written, total);
    }
    return written;
}

int writeQueryAsShown(Worksheet &sheet, db::Query &query, int columns, const Captions &captions)
{
    if (columns == 0)
        columns = query.fieldCount();
    if (columns < 0 || columns > query.fieldCount())
        throw std::invalid_argument("The query has " + std::to_string(query.fieldCount()) +
                                    " fields; " + std::to_string(columns) +
                                    " columns were asked for");
    // Widths first: a sheet written in constant memory takes them only
    // before its first row.
    std::vector<double> widths(size_t(columns), Worksheet::defaultColumnWidth);
    for (query.first(); !query.eof(); query.next()) {
        for (int c = 0; c < columns; ++c) {
            const db::Field &field = query.field(c);
            double &width = widths[size_t(c)];
            if (query.recNo() == 0) {
                const double caption =
                    double(text::characterCount(captionOf(captions, field.name())));
                if (width < caption)
                    width = caption + 3;
            }
            const double value = double(text::characterCount(displayText(field.value())));
            if (!field.isNull() && width < value)
                width = value + 5;
        }
    }
    for (int c = 0; c < columns; ++c)
        if (widths[size_t(c)] != Worksheet::defaultColumnWidth)
            sheet.setColumnWidth(c, widths[size_t(c)]);

    int written = 0;
    for (query.first(); !query.eof(); query.next()) {
        for (int c = 0; c < columns && written == 0; ++c)
            sheet.writeText(0, c, captionOf(captions, query.field(c).name()));
        for (int c = 0; c < columns; ++c) {
            const db::Field &field = query.field(c);
            if (!field.isNull())
                writeAsShown(sheet, written + 1, c, field.value(), displayText(field.value()));
        }
        ++written;
    }
    return written;
}

} // namespace orven::xlsx
