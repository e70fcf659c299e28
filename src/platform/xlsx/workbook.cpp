// Workbook. libxlsxwriter builds the zip container only when the workbook
// is closed, and opens the output file by name at that moment; so the
// output is a temporary name in the target's folder (a rename within one
// file system is atomic) made beforehand, which also tells early whether
// the folder can be written at all.
#include "platform/xlsx/workbook.h"

#include "platform/db/value.h"
#include "platform/os/os.h"
#include "platform/text/text.h"
#include "platform/xlsx/cell_writer.h"

#include <xlsxwriter.h>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace orven::xlsx {

namespace fs = std::filesystem;

namespace {

std::string systemError(int error) { return std::strerror(error); }

// A fresh file beside target, created with the user's usual permissions.
std::string makeTemporaryBeside(const std::string &target)
{
    static std::atomic<unsigned> counter{0};
    const fs::path path(target);
    if (path.filename().empty())
        throw WriteError("The file name is missing: " + target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + ".tmp");
        const int fd = os::createNewFile(candidate.string());
        if (fd >= 0) {
            ::close(fd);
            return candidate.string();
        }
        if (errno != EEXIST)
            throw WriteError("Cannot write in the folder " + folder.string() + ": " +
                             systemError(errno));
    }
    throw WriteError("Cannot create a temporary file in the folder " + folder.string());
}

std::string cellName(int row, int column)
{
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

void checked(int result, int row, int column)
{
    const auto error = static_cast<lxw_error>(result);
    if (error == LXW_NO_ERROR)
        return;
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw WriteError("Cell " + cellName(row, column) + " is beyond the sheet's " +
                         std::to_string(Worksheet::maxRows) + " rows or " +
                         std::to_string(Worksheet::maxColumns) + " columns");
    throw WriteError("Cell " + cellName(row, column) + ": " + lxw_strerror(error));
}

// The most characters a cell's text holds.
constexpr size_t kTextCharacters = 32767;

} // namespace

void Worksheet::checkPlace(int row, int column) const
{
    if (!m_book->m_book)
        throw WriteError("The workbook is already closed");
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns)
        checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, row, column);
}

void Worksheet::writeText(int row, int column, const std::string &utf8)
{
    checkPlace(row, column);
    if (utf8.size() > kTextCharacters && text::characterCount(utf8) > kTextCharacters)
        checked(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, row, column);
    m_book->add(Cell{m_sheet, row, column, Cell::Kind::Text, 0, utf8});
}

void Worksheet::writeNumber(int row, int column, double value)
{
    checkPlace(row, column);
    if (!std::isfinite(value))
        throw WriteError("Cell " + cellName(row, column) + ": the value is not a number");
    m_book->add(Cell{m_sheet, row, column, Cell::Kind::Number, value, {}});
}

void Worksheet::writeDate(int row, int column, double days)
{
    checkPlace(row, column);
    if (!std::isfinite(days))
        throw WriteError("Cell " + cellName(row, column) + ": the value is not a date");
    m_book->add(Cell{m_sheet, row, column, Cell::Kind::Date, days, {}});
}

void Worksheet::setColumnWidth(int column, double width)
{
    checkPlace(0, column);
    m_book->add(Cell{m_sheet, 0, column, Cell::Kind::ColumnWidth, width, {}});
}

Workbook::Workbook(std::string target, bool constantMemory)
    : m_target(std::move(target)), m_temporary(makeTemporaryBeside(m_target))
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    m_book = workbook_new_opt(m_temporary.c_str(), &options);
    if (!m_book) {
        discard();
        throw WriteError("Cannot start the workbook " + m_target);
    }
    m_cells = std::make_unique<CellWriter>([this](const Cell &cell) { apply(cell); });
}

Workbook::~Workbook() { discard(); }

void Workbook::discard() noexcept
{
    m_cells.reset(); // cells still waiting are dropped
    if (m_book) {
        workbook_close(m_book); // writes the temporary file, removed below
        m_book = nullptr;
    }
    if (!m_temporary.empty()) {
        std::remove(m_temporary.c_str());
        m_temporary.clear();
    }
}

Worksheet Workbook::addWorksheet(const std::string &name)
{
    if (!m_book)
        throw WriteError("The workbook is already closed");
    m_cells->settle();
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.c_str());
    if (!sheet)
        throw WriteError("Invalid worksheet name: " + name);
    return Worksheet(this, sheet);
}

void Workbook::add(Cell &&cell) { m_cells->add(std::move(cell)); }

void Workbook::apply(const Cell &cell)
{
    const auto row = lxw_row_t(cell.row);
    const auto column = lxw_col_t(cell.column);
    lxw_error result = LXW_NO_ERROR;
    switch (cell.kind) {
    case Cell::Kind::Text:
        result = worksheet_write_string(cell.sheet, row, column, cell.text.c_str(), nullptr);
        break;
    case Cell::Kind::Number:
        result = worksheet_write_number(cell.sheet, row, column, cell.value, nullptr);
        break;
    case Cell::Kind::Date: {
        const bool withTime = cell.value != std::floor(cell.value);
        const db::CalendarDate d = db::decodeDateTime(cell.value);
        if (d.year >= 1900 && d.year <= 9999) {
            lxw_datetime when{d.year, d.month,  d.day,
                              d.hour, d.minute, d.second + d.millisecond / 1000.0};
            result = worksheet_write_datetime(cell.sheet, row, column, &when, dateFormat(withTime));
        } else {
            const std::string text = db::formatDateTime(cell.value, withTime);
            result = worksheet_write_string(cell.sheet, row, column, text.c_str(), nullptr);
        }
        break;
    }
    case Cell::Kind::ColumnWidth:
        result = worksheet_set_column(cell.sheet, column, column, cell.value, nullptr);
        break;
    }
    checked(result, cell.row, cell.column);
}

lxw_format *Workbook::dateFormat(bool withTime)
{
    lxw_format *&format = withTime ? m_dateTime : m_date;
    if (!format) {
        format = workbook_add_format(m_book);
        if (!format)
            throw WriteError("Cannot add a date format to the workbook");
        format_set_num_format(format, withTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
    }
    return format;
}

void Workbook::save() { save({}); }

bool Workbook::save(const std::function<bool()> &goOn)
{
    if (!m_book)
        throw WriteError("The workbook is already closed");
    try {
        m_cells->settle();
    } catch (...) {
        discard();
        throw;
    }
    m_cells.reset();
    lxw_workbook *book = std::exchange(m_book, nullptr);
    lxw_error error = LXW_NO_ERROR;
    bool goingOn = true;
    if (!goOn) {
        error = workbook_close(book);
    } else {
        // The library cannot be stopped half way: it builds the file on a
        // thread of its own while the caller's screen stays alive.
        std::future<lxw_error> closing =
            std::async(std::launch::async, [book] { return workbook_close(book); });
        while (closing.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            goingOn = goingOn && goOn();
        error = closing.get();
        goingOn = goingOn && goOn();
    }
    if (error != LXW_NO_ERROR) {
        discard();
        throw WriteError("Cannot write the workbook " + m_target + ": " + lxw_strerror(error));
    }
    if (!goingOn) {
        discard();
        return false;
    }
    // An existing file keeps its permissions.
    os::keepPermissions(m_target, m_temporary);
    if (const int saved = os::replaceFile(m_temporary, m_target); saved != 0) {
        discard();
        throw WriteError("Cannot replace " + m_target + ": " + systemError(saved));
    }
    m_temporary.clear();
    return true;
}

} // namespace orven::xlsx
