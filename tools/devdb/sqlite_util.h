// Thin RAII helpers over the raw sqlite3 API for the development database's
// tools: the generator and the fixture write hundreds of thousands of rows
// through prepared statements, which the database layer's Query (text,
// parameters by name, buffered results) is not made for.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orven::devdb {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one or more statements without parameters.
void exec(sqlite3 *db, std::string_view sql);

// Owns one sqlite3 connection.
class SqliteFile {
public:
    explicit SqliteFile(const std::string &path); // creates the file when missing
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;
    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// A prepared statement; bind() takes 1-based positions.
class Statement {
public:
    Statement(sqlite3 *db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, std::int64_t value);
    Statement &bind(int index, int value) { return bind(index, std::int64_t(value)); }
    Statement &bind(int index, double value);
    Statement &bind(int index, std::string_view value);
    Statement &bind(int index, const char *value) { return bind(index, std::string_view(value)); }
    Statement &bindBlob(int index, const std::string &bytes);
    Statement &bindNull(int index);
    template <typename T>
    Statement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bindNull(index);
    }

    // Runs to completion (for statements without rows) and resets.
    void run();
    // Steps once; true while a row is there.
    bool step();
    void reset();

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double number(int column) const { return sqlite3_column_double(m_stmt, column); }
    std::string text(int column) const;
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// One value of a query of one row and one column (null as nullopt).
std::optional<std::int64_t> scalarInteger(sqlite3 *db, std::string_view sql);
std::optional<std::string> scalarText(sqlite3 *db, std::string_view sql);

} // namespace orven::devdb
