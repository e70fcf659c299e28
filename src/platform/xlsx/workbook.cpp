// Workbook. libxlsxwriter builds the zip container only when the workbook
// is closed, and opens the output file by name at that moment; so the
// output is a temporary name in the target's folder (a rename within one
// file system is atomic) made beforehand, which also tells early whether
// the folder can be written at all.
#include "platform/xlsx/workbook.h"

#include "platform/db/value.h"

#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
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
        const int fd = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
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

} // namespace

void Worksheet::check(int result, int row, int column) const
{
    const auto error = static_cast<lxw_error>(result);
    if (error == LXW_NO_ERROR)
        return;
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw WriteError("Cell " + cellName(row, column) + " is beyond the sheet's " +
                         std::to_string(maxRows) + " rows or " + std::to_string(maxColumns) +
                         " columns");
    throw WriteError("Cell " + cellName(row, column) + ": " + lxw_strerror(error));
}

void Worksheet::writeText(int row, int column, const std::string &utf8)
{
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.c_str(), nullptr),
          row, column);
}

void Worksheet::writeNumber(int row, int column, double value)
{
    if (!std::isfinite(value))
        throw WriteError("Cell " + cellName(row, column) + ": the value is not a number");
    check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr), row,
          column);
}

void Worksheet::writeDate(int row, int column, double days)
{
    if (!std::isfinite(days))
        throw WriteError("Cell " + cellName(row, column) + ": the value is not a date");
    const bool withTime = days != std::floor(days);
    const db::CalendarDate d = db::decodeDateTime(days);
    if (d.year < 1900 || d.year > 9999) {
        writeText(row, column, db::formatDateTime(days, withTime));
        return;
    }
    lxw_datetime when{d.year, d.month, d.day, d.hour, d.minute, d.second + d.millisecond / 1000.0};
    check(worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when,
                                   m_book->dateFormat(withTime)),
          row, column);
}

void Worksheet::setColumnWidth(int column, double width)
{
    check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr), 0,
          column);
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
}

Workbook::~Workbook() { discard(); }

void Workbook::discard() noexcept
{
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
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.c_str());
    if (!sheet)
        throw WriteError("Invalid worksheet name: " + name);
    return Worksheet(this, sheet);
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

void Workbook::save()
{
    if (!m_book)
        throw WriteError("The workbook is already closed");
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    if (error != LXW_NO_ERROR) {
        discard();
        throw WriteError("Cannot write the workbook " + m_target + ": " + lxw_strerror(error));
    }
    // An existing file keeps its permissions.
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0)
        ::chmod(m_temporary.c_str(), old.st_mode & 07777);
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int saved = errno;
        discard();
        throw WriteError("Cannot replace " + m_target + ": " + systemError(saved));
    }
    m_temporary.clear();
}

} // namespace orven::xlsx
