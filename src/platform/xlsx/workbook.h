// An xlsx workbook being written to a file. The workbook goes first to a
// temporary file beside the target and replaces the target only when it is
// complete, so a failed or abandoned export never leaves a half-written or
// emptied file where the user's file was. Texts are UTF-8; dates are day
// numbers of the database layer (days since 1899-12-30, time as fraction).
// Cells are checked as they are written and formatted on a thread of the
// workbook's own (cell_writer.h): a failure of the library itself comes
// out of a later write, addWorksheet or save.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace orven::xlsx {

// The workbook could not be built or written.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Workbook;
class CellWriter;
struct Cell;

// A sheet of a workbook; a handle, valid while its workbook is.
// Rows and columns count from 0. In constant-memory mode rows must be
// written in order (a cell of an earlier row is refused).
class Worksheet {
public:
    void writeText(int row, int column, const std::string &utf8);
    void writeNumber(int row, int column, double value);
    // A date cell: "dd/mm/yyyy", or "dd/mm/yyyy hh:mm:ss" when the value
    // has a time of day. A day the spreadsheet cannot show as a date
    // (before 1900) is written as its text.
    void writeDate(int row, int column, double days);
    // Width in characters of the default font; in constant-memory mode
    // only before the first row is written.
    void setColumnWidth(int column, double width);

    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;
    static constexpr double defaultColumnWidth = 8.43;

private:
    friend class Workbook;
    Worksheet(Workbook *book, lxw_worksheet *sheet) : m_book(book), m_sheet(sheet) {}
    // Refuses a cell beyond the sheet or of a closed workbook.
    void checkPlace(int row, int column) const;

    Workbook *m_book;
    lxw_worksheet *m_sheet;
};

class Workbook {
public:
    // constantMemory: each row goes to disk once the next begins, so memory
    // stays flat however many rows are written (rows in order only).
    explicit Workbook(std::string target, bool constantMemory = true);
    ~Workbook(); // without save(): the temporary file is removed
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Names are at most 31 characters and unique in the workbook.
    Worksheet addWorksheet(const std::string &name);

    // Completes the workbook and puts it in the target's place.
    void save();
    // The same, asking goOn every 50 ms while the library builds the file
    // (seconds for a large sheet); once goOn says no, the finished file is
    // dropped when the library returns, the target is left as it was, and
    // the answer is false.
    bool save(const std::function<bool()> &goOn);

    const std::string &target() const { return m_target; }

private:
    friend class Worksheet;
    void add(Cell &&cell);
    void apply(const Cell &cell); // on the cells' thread
    lxw_format *dateFormat(bool withTime);
    void discard() noexcept;

    std::string m_target;
    std::string m_temporary;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    std::unique_ptr<CellWriter> m_cells;
};

} // namespace orven::xlsx
