// Reads an xlsx file back for tests, independently of the writer: the
// container is opened with the unzip command and the workbook, style,
// shared-string and sheet XML are read as the file format defines them.
#pragma once

#include <QString>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orven::testing {

struct XlsxCell {
    std::string type;         // "n" number, "s" shared string, "inlineStr", "str", "b"
    std::string text;         // the number as written, or the string
    std::string numberFormat; // the cell style's format code; "" for General
    bool isNumber() const { return type == "n"; }
    bool isText() const { return type == "s" || type == "inlineStr" || type == "str"; }
    double number() const { return std::stod(text); }
};

struct XlsxSheet {
    std::string name;
    std::map<std::pair<int, int>, XlsxCell> cells; // (row, column) from 0
    std::map<int, double> widths;                  // characters, by column from 0
    int rowCount() const;                          // last row with a cell + 1
    const XlsxCell *cell(int row, int column) const;
};

struct XlsxBook {
    std::vector<XlsxSheet> sheets;
};

// Throws std::runtime_error when the file is not a readable workbook.
XlsxBook readXlsx(const QString &path);

} // namespace orven::testing
