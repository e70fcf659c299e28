// A query's rows as a worksheet, by two rules. By field type: floating
// fields as numbers, 32-bit integers as numbers, dates as dates, anything
// else as the text the screens show for it (a code "00123" of a text field
// stays text). As shown: each value's text decides, a text that reads as a
// number becomes a number, one that reads as a date a date, and columns
// widen to fit what they hold, as a spreadsheet program fills a sheet.
#pragma once

#include "platform/xlsx/workbook.h"

#include <functional>
#include <map>
#include <string>

namespace orven::db {
class Query;
class Value;
} // namespace orven::db

namespace orven::xlsx {

// Column captions by upper-case field name; a field without one is headed
// by its name.
using Captions = std::map<std::string, std::string>;
std::string captionOf(const Captions &captions, const std::string &fieldName);

// Called after each row written with the rows written so far and the
// query's row count (-1 for a query read forward, whose count is not known
// before its end); it may throw to stop the export.
using Progress = std::function<void(int written, int total)>;

// Writes a whole workbook (sheets of its own), telling progress as it goes.
using WriteWorkbook = std::function<void(Workbook &workbook, const Progress &progress)>;

// The text the screens show for a value: numbers with the process's
// decimal separator, dates as "dd/mm/yyyy[ hh:nn:ss]", null as "".
std::string displayText(const db::Value &value);

// The captions of the query's fields in one row, from firstColumn.
void writeHeader(Worksheet &sheet, int row, int firstColumn, const db::Query &query,
                 const Captions &captions = {});
// The query's current row by field type, from firstColumn; nulls stay blank.
void writeRowByFieldType(Worksheet &sheet, int row, int firstColumn, const db::Query &query);

// The captions in row 0, then every row of the query from its first by
// field type. The query is left after its last row. Returns the rows
// written, the header not counted.
int writeQueryByFieldType(Worksheet &sheet, db::Query &query, const Captions &captions = {},
                          const Progress &progress = {});

// The first `columns` fields (0: all of them) of every row as shown, the
// captions heading the first row when there is one; column widths grow to
// the caption's length + 3 and to a value's length + 5. Returns the rows
// written. Throws std::invalid_argument when columns exceeds the fields.
int writeQueryAsShown(Worksheet &sheet, db::Query &query, int columns,
                      const Captions &captions = {});

} // namespace orven::xlsx
