// Thin RAII helpers over the raw sqlite3 API (see sqlite_util.h).
#include "devdb/sqlite_util.h"

namespace orven::devdb {

// Turns sqlite3 failures into SqliteError and ties connections and prepared statements to object
// lifetimes. A Statement is prepared once, then bound, stepped and reset for each row, and the
// scalar helpers at the end take the same path for a single value. Error text is copied before any
// cleanup call, which could free or replace it.
static std::string messageOf(sqlite3 *db, std::string_view what)
{
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

void exec(sqlite3 *db, std::string_view sql)
{
    char *error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

SqliteFile::SqliteFile(const std::string &path)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        std::string message = messageOf(m_db, "cannot open " + path);
        // A throwing constructor never reaches the destructor, and a failed open usually still
        // leaves a handle to release.
        sqlite3_close(m_db);
        throw SqliteError(message);
    }
    // Waits up to 5000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
}

SqliteFile::~SqliteFile() { sqlite3_close_v2(m_db); }

Statement::Statement(sqlite3 *db, std::string_view sql) : m_db(db)
{
    // The view need not end in a zero byte, so its length goes along.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        throw SqliteError(messageOf(db, "prepare"));
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

Statement &Statement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement &Statement::bind(int index, double value)
{
    sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

Statement &Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes sqlite copy the bytes, so the caller's buffer may change or vanish
    // before step().
    sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement &Statement::bindBlob(int index, const std::string &bytes)
{
    sqlite3_bind_blob(m_stmt, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement &Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    std::string message = messageOf(m_db, "step");
    sqlite3_reset(m_stmt);
    throw SqliteError(message);
}

void Statement::reset()
{
    // sqlite3_reset keeps the bindings; without the clear, a parameter left unbound for the next
    // row would repeat the last row's value instead of being null.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::string Statement::text(int column) const
{
    // The text is fetched before its byte count, since the conversion to text can change that
    // count. Null reads as an empty string; isNull() tells them apart.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return p ? std::string(p, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

std::optional<std::int64_t> scalarInteger(sqlite3 *db, std::string_view sql)
{
    Statement s(db, sql);
    // No row and a null value both give nullopt.
    if (!s.step() || s.isNull(0))
        return std::nullopt;
    return s.integer(0);
}

std::optional<std::string> scalarText(sqlite3 *db, std::string_view sql)
{
    Statement s(db, sql);
    if (!s.step() || s.isNull(0))
        return std::nullopt;
    return s.text(0);
}

} // namespace orven::devdb
