// The ODBC driver (see odbc_driver.h). Choices made for Oracle's ODBC
// driver, which the plants run:
// - numbers are fetched as text (it has no 64-bit integer C type, and a
//   NUMBER may hold more digits than a double) and bound as 32-bit integers,
//   exact digit texts or doubles (which it binds as NUMBER by default);
// - DATE columns arrive as timestamps; whole days are bound as DATE values,
//   date-times as TIMESTAMP values;
// - long texts and BLOBs are read with SQLGetData in chunks;
// - errors keep the server's "ORA-nnnnn: ..." text and code; a diagnostic
//   that means the session is gone (class 08, a lost-session code, a handle
//   the manager no longer knows, a connection the manager calls dead after
//   a failure) marks the connection lost, and every later call says so
//   without touching it again (Connection makes a new one);
// - the login and query timeouts of the settings go to the driver, and a
//   call with a limit runs where the layer can stop waiting for it
//   (bounded_wait.h): a frozen server ends the call, not the program.
#include "platform/db/odbc/odbc_driver.h"

#include "platform/db/errors.h"
#include "platform/db/odbc/bounded_wait.h"
#include "platform/db/odbc/connection_string.h"
#include "platform/db/odbc/diagnostics.h"
#include "platform/db/odbc/markers.h"
#include "platform/db/odbc/number_text.h"
#include "platform/db/odbc/timeouts.h"
#include "platform/db/parameters.h"
#include "platform/settings/settings.h"

#ifdef _WIN32
#include <windows.h> // the Windows ODBC headers need its types first
#endif
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

namespace orven::db::odbc {

namespace {

std::vector<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::vector<Diagnostic> out;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLCHAR> message(1024);
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(static_cast<size_t>(length) + 1);
            rc = SQLGetDiagRec(type, handle, record, state, &native, message.data(),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        out.push_back({reinterpret_cast<const char *>(state), static_cast<int>(native),
                       reinterpret_cast<const char *>(message.data())});
    }
    return out;
}

SQLCHAR *sqlText(const std::string &s)
{
    return reinterpret_cast<SQLCHAR *>(const_cast<char *>(s.c_str()));
}

// A driver may echo the connection string in a message (or a library name
// that happens to be the password). Masking the password in place would
// still show where it stands and how long it is, and a short one would
// mask half the text; the driver's text is withheld whole instead.
std::optional<Failure> withheldIfItShowsThePassword(const std::vector<Diagnostic> &records,
                                                    const std::string &connectionString)
{
    const std::vector<Attribute> attributes = parseConnectionString(connectionString);
    for (const char *key : {"PWD", "PASSWORD"}) {
        const std::optional<std::string> password = findAttribute(attributes, key);
        if (!password || password->empty())
            continue;
        for (const Diagnostic &d : records)
            if (d.message.find(*password) != std::string::npos)
                return Failure{"the driver's message was withheld because it contains the "
                               "password (SQLSTATE " +
                                   records.front().state + ")",
                               records.front().native,
                               false,
                               {},
                               records.front().state};
    }
    return std::nullopt;
}

// One bound parameter's storage; it must stay put until the statement ran.
struct BoundValue {
    SQLLEN indicator = 0;
    SQLINTEGER integer = 0;
    double number = 0;
    SQL_DATE_STRUCT date{};
    SQL_TIMESTAMP_STRUCT timestamp{};
    std::string text;
    Blob blob; // a copy: an abandoned call may still be reading it
};

SQL_TIMESTAMP_STRUCT timestampFrom(double days)
{
    const CalendarDate c = decodeDateTime(days);
    SQL_TIMESTAMP_STRUCT t{};
    t.year = static_cast<SQLSMALLINT>(c.year);
    t.month = static_cast<SQLUSMALLINT>(c.month);
    t.day = static_cast<SQLUSMALLINT>(c.day);
    t.hour = static_cast<SQLUSMALLINT>(c.hour);
    t.minute = static_cast<SQLUSMALLINT>(c.minute);
    t.second = static_cast<SQLUSMALLINT>(c.second);
    t.fraction = static_cast<SQLUINTEGER>(c.millisecond) * 1'000'000u;
    return t;
}

double daysFrom(const SQL_TIMESTAMP_STRUCT &t)
{
    return encodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second + t.fraction / 1e9);
}

// How a column is fetched.
enum class Fetch { Text, Number, Timestamp, Time, Binary };

ColumnInfo describe(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT scale, Fetch &fetch)
{
    ColumnInfo info;
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        info.type = FieldType::Integer;
        fetch = Fetch::Number;
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        info.type = scale == 0 && size > 0 && size <= 18 ? FieldType::Integer : FieldType::Number;
        fetch = Fetch::Number;
        break;
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        info.type = FieldType::Number;
        fetch = Fetch::Number;
        break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
        info.type = FieldType::DateTime;
        fetch = Fetch::Timestamp;
        break;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        info.type = FieldType::DateTime;
        fetch = Fetch::Time;
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        info.type = FieldType::Blob;
        fetch = Fetch::Binary;
        break;
    default:
        info.type = FieldType::Text;
        fetch = Fetch::Text;
        break;
    }
    return info;
}

// A failed ODBC call, as read from its handle at once (the next call on
// the handle clears its diagnostics). Calls that run on an abandonable
// thread raise it; the connection decides what it means.
struct CallFailed {
    Failure failure;
    bool handleGone = false; // the manager no longer knows the handle
};

void call(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle)
{
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) // SQL_NO_DATA: a change that met no row
        return;
    if (rc == SQL_INVALID_HANDLE)
        throw CallFailed{{"the connection was closed", kNotConnectedCode, true, {}, {}}, true};
    throw CallFailed{describeFailure(diagnostics(type, handle))};
}

// A text or binary value of any length, in as many calls as it takes.
Value readChunks(SQLHSTMT h, SQLUSMALLINT column, bool binary)
{
    std::vector<unsigned char> bytes;
    unsigned char buffer[16384];
    const SQLLEN room = binary ? sizeof buffer : sizeof buffer - 1; // a text ends in '\0'
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(h, column, binary ? SQL_C_BINARY : SQL_C_CHAR, buffer,
                                        sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        call(rc, SQL_HANDLE_STMT, h);
        if (indicator == SQL_NULL_DATA)
            return Value::null();
        const SQLLEN got = indicator == SQL_NO_TOTAL || indicator > room ? room : indicator;
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (rc == SQL_SUCCESS)
            break; // with info (01004): there is more
    }
    if (binary)
        return Value::blob(Blob{std::move(bytes)});
    return Value::text(std::string(bytes.begin(), bytes.end()));
}

Value read(SQLHSTMT h, SQLUSMALLINT column, Fetch fetch)
{
    switch (fetch) {
    case Fetch::Timestamp: {
        SQL_TIMESTAMP_STRUCT t{};
        SQLLEN indicator = 0;
        call(SQLGetData(h, column, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator), SQL_HANDLE_STMT,
             h);
        return indicator == SQL_NULL_DATA ? Value::null() : Value::dateTime(daysFrom(t));
    }
    case Fetch::Time: {
        SQL_TIME_STRUCT t{};
        SQLLEN indicator = 0;
        call(SQLGetData(h, column, SQL_C_TYPE_TIME, &t, sizeof t, &indicator), SQL_HANDLE_STMT, h);
        return indicator == SQL_NULL_DATA
                   ? Value::null()
                   : Value::dateTime((t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0);
    }
    case Fetch::Number: {
        Value text = readChunks(h, column, false);
        return text.isNull() ? text : numberFromText(text.toText());
    }
    case Fetch::Binary: return readChunks(h, column, true);
    case Fetch::Text: break;
    }
    return readChunks(h, column, false);
}

// One execution of a prepared statement and its rows: everything it uses
// is its own, so it can run on a thread the caller may stop waiting for.
struct Execution {
    SQLHSTMT handle = SQL_NULL_HSTMT;
    std::vector<BoundValue> bound; // the parameters' storage, bound before it runs
    std::vector<Fetch> fetches;    // per column, how it is read
    ResultSet result;
    // A cursor's rows read ahead under the query timeout, and the next one
    // to hand out; ended once the last row was read.
    std::vector<std::vector<Value>> ahead;
    size_t nextAhead = 0;
    bool ended = false;
};

// Executes the statement and describes its columns; the rows stay with the driver.
void executeOnly(Execution &e)
{
    const SQLHSTMT h = e.handle;
    call(SQLExecute(h), SQL_HANDLE_STMT, h);
    SQLSMALLINT columnCount = 0;
    call(SQLNumResultCols(h, &columnCount), SQL_HANDLE_STMT, h);
    if (columnCount <= 0)
        return;
    e.fetches.resize(static_cast<size_t>(columnCount));
    e.result.columns.resize(e.fetches.size());
    for (SQLSMALLINT c = 1; c <= columnCount; ++c) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        call(SQLDescribeCol(h, static_cast<SQLUSMALLINT>(c), name, sizeof name, &nameLength,
                            &sqlType, &size, &scale, &nullable),
             SQL_HANDLE_STMT, h);
        ColumnInfo info = describe(sqlType, size, scale, e.fetches[c - 1]);
        info.name = reinterpret_cast<const char *>(name);
        e.result.columns[c - 1] = std::move(info);
    }
}

// The next row of an executed statement; false after the last.
bool fetchRow(SQLHSTMT h, const std::vector<Fetch> &fetches, std::vector<Value> &row)
{
    if (fetches.empty())
        return false;
    const SQLRETURN rc = SQLFetch(h);
    if (rc == SQL_NO_DATA)
        return false;
    call(rc, SQL_HANDLE_STMT, h);
    row.clear();
    row.reserve(fetches.size());
    for (size_t c = 0; c < fetches.size(); ++c)
        row.push_back(read(h, static_cast<SQLUSMALLINT>(c + 1), fetches[c]));
    return true;
}

// Rows a cursor reads ahead in one call bounded by the query timeout: few
// enough to be read long before any timeout, many enough that the thread
// each call runs on costs nothing beside them.
constexpr size_t kRowsAhead = 256;

// The cursor's next rows, up to kRowsAhead.
void readAhead(Execution &e)
{
    std::vector<Value> row;
    while (e.ahead.size() < kRowsAhead) {
        if (!fetchRow(e.handle, e.fetches, row)) {
            e.ended = true;
            return;
        }
        e.ahead.push_back(std::move(row));
    }
}

void execute(Execution &e)
{
    executeOnly(e);
    std::vector<Value> row;
    while (fetchRow(e.handle, e.fetches, row))
        e.result.rows.push_back(std::move(row));
}

// The login, on a thread of its own when it has a time limit.
struct Login {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::string connectionString;
    SQLRETURN rc = SQL_ERROR;
    std::vector<Diagnostic> records;
};

class OdbcConnection : public DriverConnection {
public:
    explicit OdbcConnection(const ParameterList &params)
    {
        const Credentials fromSettings{settings::value("database/user_name"),
                                       settings::value("database/password")};
        const std::string connectionString = connectionStringFor(params, fromSettings);
        const Timeouts timeouts = timeoutsFromSettings();
        m_queryTimeout = timeouts.querySeconds;

        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
            throw DatabaseError("ODBC: the driver manager could not be started");
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
            const Failure failure = describeFailure(diagnostics(SQL_HANDLE_ENV, m_env));
            release();
            throw DatabaseError("ODBC: " + failure.text, failure.code);
        }
        if (timeouts.loginSeconds > 0)
            SQLSetConnectAttr(
                m_dbc, SQL_ATTR_LOGIN_TIMEOUT,
                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.loginSeconds)), 0);
        auto login = std::make_shared<Login>(Login{m_env, m_dbc, connectionString, SQL_ERROR, {}});
        const auto started = std::chrono::steady_clock::now();
        auto logIn = [login] {
            login->rc = SQLDriverConnect(login->dbc, nullptr, sqlText(login->connectionString),
                                         SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
            if (!SQL_SUCCEEDED(login->rc))
                login->records = diagnostics(SQL_HANDLE_DBC, login->dbc);
        };
        if (timeouts.loginSeconds == 0) {
            logIn();
        } else if (!finishesWithin(layerLimit(timeouts.loginSeconds), logIn, [login] {
                       if (SQL_SUCCEEDED(login->rc))
                           SQLDisconnect(login->dbc);
                       SQLFreeHandle(SQL_HANDLE_DBC, login->dbc);
                       SQLFreeHandle(SQL_HANDLE_ENV, login->env);
                   })) {
            m_dbc = SQL_NULL_HDBC; // the login's thread frees them when the driver returns
            m_env = SQL_NULL_HENV;
            throw DatabaseError("Cannot connect to the data source: " +
                                    loginTimeoutMessage(timeouts.loginSeconds),
                                kNotConnectedCode);
        }
        if (!SQL_SUCCEEDED(login->rc)) {
            release();
            const Failure failure = withheldIfItShowsThePassword(login->records, connectionString)
                                        .value_or(describeFailure(login->records));
            if (failure.text.rfind("ORA-", 0) == 0)
                throw DatabaseError(failure.text, failure.code);
            // A driver that keeps the login timeout itself says so in its own words.
            const bool timedOut =
                timeouts.loginSeconds > 0 &&
                std::chrono::steady_clock::now() - started >=
                    std::chrono::seconds(timeouts.loginSeconds) - std::chrono::milliseconds(200);
            throw DatabaseError(
                "Cannot connect to the data source: " +
                    (timedOut ? loginTimeoutMessage(timeouts.loginSeconds) + ": " : std::string()) +
                    failure.text,
                failure.code);
        }
        m_connected = true;
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        m_user = upperAscii(serverUserName());
        if (m_user.empty()) {
            const auto attributes = parseConnectionString(connectionString);
            m_user = upperAscii(findAttribute(attributes, "UID").value_or(""));
        }
    }

    ~OdbcConnection() override { release(); }

    ResultSet run(const std::string &driverText, const std::vector<Value> &params) override
    {
        const CursorStatement statement = take(driverText);
        struct Release {
            OdbcConnection *self;
            const CursorStatement &statement;
            ~Release() { self->release(statement); }
        } release{this, statement};
        auto execution = std::make_shared<Execution>();
        start(execution, statement.handle, statement.values, params, execute);
        return std::move(execution->result);
    }

    // The rows read forward. The statement stays open on its handle, which
    // the cache keeps but gives no other run meanwhile: a run of the same
    // text gets a handle of its own. Rows are fetched on the caller's
    // thread, each fetch under the driver's own query timeout.
    std::unique_ptr<RowCursor> open(const std::string &driverText,
                                    const std::vector<Value> &params) override;

    // The handle one run uses: the cached statement of its text (marked
    // busy until released) or, while that one is busy, one of its own.
    struct CursorStatement {
        std::string text;
        SQLHSTMT handle = SQL_NULL_HSTMT;
        std::vector<size_t> values; // per marker, the index of its value
        bool cached = false;
    };

    CursorStatement take(const std::string &driverText)
    {
        Statement &statement = usable(driverText);
        if (!statement.busy) {
            statement.busy = true;
            return {driverText, statement.handle, statement.values, true};
        }
        return {driverText, preparedApart(driverText), positionalMarkers(driverText).values, false};
    }

    // Reads the next row of a cursor's statement, telling failures in the
    // connection's words.
    bool fetchFor(const CursorStatement &cursor, const std::shared_ptr<Execution> &shared,
                  std::vector<Value> &row)
    {
        if (m_lost)
            throw DatabaseError("Not connected to the database: the connection was lost (" +
                                    m_lostReason + ")",
                                kNotConnectedCode);
        Execution &execution = *shared;
        m_running = cursor.handle;
        struct NotRunning {
            std::atomic<SQLHSTMT> &running;
            ~NotRunning() { running = SQL_NULL_HSTMT; }
        } notRunning{m_running};
        try {
            if (m_queryTimeout == 0)
                return fetchRow(cursor.handle, execution.fetches, row);
            // Under a timeout the rows come in batches, each read on a thread
            // the caller stops waiting for when a frozen server keeps it.
            if (execution.nextAhead == execution.ahead.size()) {
                if (execution.ended)
                    return false;
                execution.ahead.clear();
                execution.nextAhead = 0;
                if (!finishesWithin(
                        layerLimit(m_queryTimeout), [shared] { readAhead(*shared); },
                        leftOver()))
                    giveUp();
                if (execution.ahead.empty())
                    return false;
            }
            row = std::move(execution.ahead[execution.nextAhead++]);
            return true;
        } catch (const CallFailed &failed) {
            fail(failed);
        }
    }

    // A cursor lets its statement go: the cached handle is closed and free
    // for other runs; a handle of its own is freed. Nothing is touched on a
    // connection that is gone (its handles went with it).
    void release(const CursorStatement &cursor)
    {
        if (cursor.cached) {
            const auto found = m_statements.find(cursor.text);
            if (found == m_statements.end() || found->second.handle != cursor.handle)
                return; // dropped with a lost connection
            found->second.busy = false;
            if (!m_lost)
                SQLFreeStmt(cursor.handle, SQL_CLOSE);
            return;
        }
        if (m_dbc != SQL_NULL_HDBC && !m_statementsGone)
            SQLFreeHandle(SQL_HANDLE_STMT, cursor.handle);
    }

    std::string userName() const override { return m_user; }
    bool lost() const override { return m_lost; }
    // SQLCancel may be called from another thread or from the wait
    // handler while the statement executes or fetches; the server answers
    // the statement with ORA-01013.
    void interrupt() override
    {
        if (const SQLHSTMT h = m_running.load(); h != SQL_NULL_HSTMT)
            SQLCancel(h);
    }
    SQLHDBC handle() const { return m_dbc; }
    size_t statementCount() const { return m_statements.size(); }
    std::vector<void *> statementHandles() const
    {
        std::vector<void *> out;
        for (const auto &[text, statement] : m_statements)
            out.push_back(statement.handle);
        return out;
    }

private:
    struct Statement {
        SQLHSTMT handle = SQL_NULL_HSTMT;
        std::vector<size_t> values;              // per marker, the index of its value
        std::list<std::string>::iterator recent; // place in m_recent
        bool busy = false;                       // a cursor reads its rows
    };

    // The cached statement for a text, on a connection still standing.
    Statement &usable(const std::string &driverText)
    {
        if (m_lost)
            throw DatabaseError("Not connected to the database: the connection was lost (" +
                                    m_lostReason + ")",
                                kNotConnectedCode);
        checkConnectionStands();
        return prepared(driverText);
    }

    // Binds the values and runs work (the execution, with or without its
    // rows) under the query timeout; interrupt() may cancel it meanwhile.
    // The execution is shared with the thread that runs it: a call given up
    // on still writes into it when the driver returns, long after the
    // caller let its share go.
    void start(const std::shared_ptr<Execution> &shared, SQLHSTMT h,
               const std::vector<size_t> &markers, const std::vector<Value> &params,
               void (*work)(Execution &))
    {
        Execution &execution = *shared;
        execution.handle = h;
        check(SQLFreeStmt(h, SQL_CLOSE), SQL_HANDLE_STMT, h);
        check(SQLFreeStmt(h, SQL_RESET_PARAMS), SQL_HANDLE_STMT, h);
        execution.bound.resize(markers.size());
        static const Value kNull;
        for (size_t i = 0; i < markers.size(); ++i) {
            const size_t index = markers[i];
            const Value &value = index < params.size() ? params[index] : kNull;
            bind(h, static_cast<SQLUSMALLINT>(i + 1), value, execution.bound[i]);
        }
        m_running = h;
        struct NotRunning {
            std::atomic<SQLHSTMT> &running;
            ~NotRunning() { running = SQL_NULL_HSTMT; }
        } notRunning{m_running};
        const auto started = std::chrono::steady_clock::now();
        try {
            if (m_queryTimeout == 0)
                work(execution);
            else if (!finishesWithin(
                         layerLimit(m_queryTimeout), [shared, work] { work(*shared); },
                         leftOver()))
                giveUp();
        } catch (const CallFailed &failed) {
            if (m_queryTimeout > 0 && isTimeout(failed.failure) &&
                std::chrono::steady_clock::now() - started >=
                    std::chrono::seconds(m_queryTimeout) - std::chrono::milliseconds(200))
                throw DatabaseError(queryTimeoutMessage(m_queryTimeout) + ": " +
                                        failed.failure.text,
                                    failed.failure.code);
            fail(failed);
        }
    }

    // A statement handle prepared for a text with positional markers: the
    // texts carry no ODBC escape clauses, so the driver need not look for any.
    SQLHSTMT prepareHandle(const std::string &positionalText)
    {
        SQLHSTMT h = SQL_NULL_HSTMT;
        check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &h), SQL_HANDLE_DBC, m_dbc);
        SQLSetStmtAttr(h, SQL_ATTR_NOSCAN, reinterpret_cast<SQLPOINTER>(SQL_NOSCAN_ON), 0);
        if (m_queryTimeout > 0)
            SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_queryTimeout)), 0);
        const SQLRETURN rc = SQLPrepare(h, sqlText(positionalText), SQL_NTS);
        if (!SQL_SUCCEEDED(rc)) {
            try {
                check(rc, SQL_HANDLE_STMT, h);
            } catch (...) {
                if (!m_lost)
                    SQLFreeHandle(SQL_HANDLE_STMT, h);
                throw;
            }
        }
        return h;
    }

    // A statement handle of its own for a text (not cached).
    SQLHSTMT preparedApart(const std::string &driverText)
    {
        return prepareHandle(positionalMarkers(driverText).text);
    }

    Statement &prepared(const std::string &driverText)
    {
        auto found = m_statements.find(driverText);
        if (found != m_statements.end()) {
            m_recent.splice(m_recent.begin(), m_recent, found->second.recent);
            return found->second;
        }
        if (m_statements.size() >= kStatementCacheSize) {
            // The least recently used that no cursor reads.
            for (auto text = m_recent.rbegin(); text != m_recent.rend(); ++text) {
                auto oldest = m_statements.find(*text);
                if (oldest->second.busy)
                    continue;
                SQLFreeHandle(SQL_HANDLE_STMT, oldest->second.handle);
                m_statements.erase(oldest);
                m_recent.erase(std::next(text).base());
                break;
            }
        }
        PositionalText positional = positionalMarkers(driverText);
        const SQLHSTMT h = prepareHandle(positional.text);
        m_recent.push_front(driverText);
        Statement &statement = m_statements[driverText];
        statement.handle = h;
        statement.values = std::move(positional.values);
        statement.recent = m_recent.begin();
        return statement;
    }

    void bind(SQLHSTMT h, SQLUSMALLINT number, const Value &value, BoundValue &b)
    {
        SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, digits = 0;
        SQLULEN size = 1;
        SQLPOINTER data = nullptr;
        SQLLEN capacity = 0;
        auto bindDigits = [&](std::int64_t v) {
            if (v >= std::numeric_limits<SQLINTEGER>::min() &&
                v <= std::numeric_limits<SQLINTEGER>::max()) {
                b.integer = static_cast<SQLINTEGER>(v);
                cType = SQL_C_SLONG;
                sqlType = SQL_INTEGER;
                data = &b.integer;
                return;
            }
            // Beyond 32 bits the exact digits go, as Oracle's driver has no
            // 64-bit integer type; the server reads them as a NUMBER.
            b.text = std::to_string(v);
            cType = SQL_C_CHAR;
            sqlType = SQL_DECIMAL;
            size = b.text.size();
            data = b.text.data();
            capacity = static_cast<SQLLEN>(b.text.size());
            b.indicator = capacity;
        };
        switch (value.type()) {
        case ValueType::Null:
            b.indicator = SQL_NULL_DATA;
            data = b.text.data();
            break;
        case ValueType::Integer: bindDigits(value.toInteger()); break;
        case ValueType::Number: {
            const double d = value.toNumber();
            if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
                bindDigits(static_cast<std::int64_t>(d));
            } else {
                b.number = d;
                cType = SQL_C_DOUBLE;
                sqlType = SQL_DOUBLE;
                size = 15;
                data = &b.number;
            }
            break;
        }
        case ValueType::Text:
            b.text = value.toText();
            if (b.text.empty()) { // '' is null to Oracle
                b.indicator = SQL_NULL_DATA;
                data = b.text.data();
                break;
            }
            sqlType = b.text.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
            size = b.text.size();
            data = b.text.data();
            capacity = static_cast<SQLLEN>(b.text.size());
            b.indicator = capacity;
            break;
        case ValueType::Date:
        case ValueType::DateTime: {
            const double days = value.toDateTime();
            b.timestamp = timestampFrom(days);
            if (b.timestamp.hour == 0 && b.timestamp.minute == 0 && b.timestamp.second == 0 &&
                b.timestamp.fraction == 0) {
                b.date = {b.timestamp.year, b.timestamp.month, b.timestamp.day};
                cType = SQL_C_TYPE_DATE;
                sqlType = SQL_TYPE_DATE;
                size = 10;
                data = &b.date;
            } else {
                cType = SQL_C_TYPE_TIMESTAMP;
                sqlType = SQL_TYPE_TIMESTAMP;
                digits = b.timestamp.fraction ? 3 : 0;
                size = digits ? 23 : 19;
                data = &b.timestamp;
            }
            break;
        }
        case ValueType::Blob:
            b.blob = value.toBlob();
            if (b.blob.bytes.empty()) { // an empty BLOB is null to Oracle
                b.indicator = SQL_NULL_DATA;
                data = b.text.data();
                break;
            }
            cType = SQL_C_BINARY;
            sqlType = b.blob.bytes.size() > 2000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
            size = b.blob.bytes.size();
            data = b.blob.bytes.data();
            capacity = static_cast<SQLLEN>(b.blob.bytes.size());
            b.indicator = capacity;
            break;
        }
        check(SQLBindParameter(h, number, SQL_PARAM_INPUT, cType, sqlType, size, digits, data,
                               capacity, &b.indicator),
              SQL_HANDLE_STMT, h);
    }

    // Raises the handle's diagnostics as a DatabaseError unless rc succeeded
    // (SQL_NO_DATA counts as success).
    void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle)
    {
        try {
            call(rc, type, handle);
        } catch (const CallFailed &failed) {
            fail(failed);
        }
    }

    // A failure that means the session is gone is reported as a lost
    // connection at once, also when only the manager can tell (a server
    // that shut down or ended the session mid-statement).
    [[noreturn]] void fail(const CallFailed &failed)
    {
        if (failed.handleGone)
            m_statementsGone = true;
        if (failed.handleGone || failed.failure.connectionLost || connectionDead())
            lose(failed.failure);
        throw DatabaseError(failed.failure.text, failed.failure.code);
    }

    bool connectionDead()
    {
        SQLUINTEGER dead = SQL_CD_FALSE;
        const SQLRETURN rc = SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
    }

    // What a statement the layer stopped waiting for still holds: every
    // handle of the connection, released by the statement's thread when
    // the driver gives it back.
    std::function<void()> leftOver() const
    {
        std::vector<SQLHSTMT> statements;
        for (const auto &[text, statement] : m_statements)
            statements.push_back(statement.handle);
        return [env = m_env, dbc = m_dbc, statements] {
            for (SQLHSTMT h : statements)
                SQLFreeHandle(SQL_HANDLE_STMT, h);
            SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
        };
    }

    // The server did not answer within the query timeout and its driver did
    // not end the call either: the connection is given up (its statement's
    // thread owns the handles now) and the next action connects again.
    [[noreturn]] void giveUp()
    {
        m_statements.clear();
        m_recent.clear();
        m_dbc = SQL_NULL_HDBC;
        m_env = SQL_NULL_HENV;
        m_statementsGone = true;
        lose({queryTimeoutMessage(m_queryTimeout) + ", and the server no longer answers",
              kNotConnectedCode,
              true,
              {},
              {}});
    }

    static bool isTimeout(const Failure &failure)
    {
        // ODBC's timeout states; PostgreSQL's and Oracle's cancelled statement.
        return failure.state == "HYT00" || failure.state == "HYT01" || failure.state == "57014" ||
               failure.code == 1013;
    }

    // A connection closed under the driver (a disconnect on its handle)
    // took its statements with it: their handles are freed memory to the
    // manager, so it is asked about the connection before any statement is
    // touched. A server that went away leaves the statements allocated.
    void checkConnectionStands()
    {
        SQLUINTEGER dead = SQL_CD_FALSE;
        const SQLRETURN rc = SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        if (SQL_SUCCEEDED(rc)) {
            if (dead == SQL_CD_TRUE)
                lose({"the server ended the session", kNotConnectedCode, true, "08S01", "08S01"});
            return;
        }
        if (rc == SQL_INVALID_HANDLE) {
            m_statementsGone = true;
            lose({"the connection was closed", kNotConnectedCode, true, {}, {}});
        }
        const Failure failure = describeFailure(diagnostics(SQL_HANDLE_DBC, m_dbc));
        if (!failure.connectionLost)
            return; // a driver that cannot tell: the statement will say
        m_statementsGone = failure.lostState == "08003"; // not open any more
        lose(failure);
    }

    [[noreturn]] void lose(const Failure &failure)
    {
        std::string reason = failure.text;
        if (!failure.lostState.empty() && reason.find("SQLSTATE") == std::string::npos)
            reason += " (SQLSTATE " + failure.lostState + ")";
        m_lost = true;
        m_lostReason = reason;
        if (!m_statementsGone)
            for (auto &[text, statement] : m_statements)
                SQLFreeHandle(SQL_HANDLE_STMT, statement.handle);
        m_statements.clear();
        m_recent.clear();
        // An Oracle code says which way the session went; a bare class 08
        // state gets Oracle's "not connected".
        const bool oracle = reason.rfind("ORA-", 0) == 0;
        throw DatabaseError("Lost the connection to the database: " + reason,
                            oracle ? failure.code : kNotConnectedCode);
    }

    std::string serverUserName()
    {
        SQLCHAR name[256] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(m_dbc, SQL_USER_NAME, name, sizeof name, &length)))
            return {};
        return reinterpret_cast<const char *>(name);
    }

    void release()
    {
        if (m_connected && !m_lost) {
            SQLUINTEGER dead = SQL_CD_FALSE;
            const SQLRETURN rc =
                SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO &&
                describeFailure(diagnostics(SQL_HANDLE_DBC, m_dbc)).lostState == "08003")
                m_statementsGone = true;
        }
        if (!m_statementsGone)
            for (auto &[text, statement] : m_statements)
                SQLFreeHandle(SQL_HANDLE_STMT, statement.handle);
        m_statements.clear();
        m_recent.clear();
        if (m_dbc != SQL_NULL_HDBC) {
            if (m_connected)
                SQLDisconnect(m_dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
            m_dbc = SQL_NULL_HDBC;
        }
        if (m_env != SQL_NULL_HENV) {
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
            m_env = SQL_NULL_HENV;
        }
    }

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
    bool m_lost = false;
    bool m_statementsGone = false; // freed with a connection closed under us
    std::string m_lostReason;
    std::string m_user;
    int m_queryTimeout = 0;                          // seconds; 0: none
    std::atomic<SQLHSTMT> m_running{SQL_NULL_HSTMT}; // the statement interrupt() cancels
    std::unordered_map<std::string, Statement> m_statements;
    std::list<std::string> m_recent; // most recently used first
};

class OdbcCursor : public RowCursor {
public:
    OdbcCursor(OdbcConnection &owner, OdbcConnection::CursorStatement statement,
               std::shared_ptr<Execution> execution)
        : m_owner(owner), m_statement(std::move(statement)), m_execution(std::move(execution))
    {}
    ~OdbcCursor() override { m_owner.release(m_statement); }
    const std::vector<ColumnInfo> &columns() const override { return m_execution->result.columns; }
    bool fetch(std::vector<Value> &row) override
    {
        if (m_done)
            return false;
        m_done = !m_owner.fetchFor(m_statement, m_execution, row);
        return !m_done;
    }

private:
    OdbcConnection &m_owner;
    OdbcConnection::CursorStatement m_statement;
    std::shared_ptr<Execution> m_execution; // the bound values stay put while rows come
    bool m_done = false;
};

std::unique_ptr<RowCursor> OdbcConnection::open(const std::string &driverText,
                                                const std::vector<Value> &params)
{
    CursorStatement statement = take(driverText);
    auto execution = std::make_shared<Execution>();
    try {
        start(execution, statement.handle, statement.values, params, executeOnly);
    } catch (...) {
        release(statement);
        throw;
    }
    return std::make_unique<OdbcCursor>(*this, std::move(statement), std::move(execution));
}

class OdbcDriver : public Driver {
public:
    std::string name() const override { return "ODBC"; }
    std::unique_ptr<DriverConnection> connect(const ParameterList &params) override
    {
        return std::make_unique<OdbcConnection>(params);
    }
};

OdbcConnection &odbcConnection(DriverConnection &connection)
{
    auto *c = dynamic_cast<OdbcConnection *>(&connection);
    if (!c)
        throw DatabaseError("not a connection of the ODBC driver");
    return *c;
}

} // namespace

std::unique_ptr<Driver> makeDriver() { return std::make_unique<OdbcDriver>(); }

void *nativeConnectionHandle(DriverConnection &connection)
{
    return odbcConnection(connection).handle();
}

std::vector<void *> nativeStatementHandles(DriverConnection &connection)
{
    return odbcConnection(connection).statementHandles();
}

std::size_t cachedStatementCount(DriverConnection &connection)
{
    return odbcConnection(connection).statementCount();
}

} // namespace orven::db::odbc
