// The embedded SQLite driver: connections on a database file, the Oracle
// dialect adapter in front of every statement, and SQLite's errors told in
// the Oracle words that the rest of the system (and the error dialog's
// translation) expects.
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/statement_wait.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/oracle_translator.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace orven::db::sqlite {

namespace {

std::mutex &extensionMutex()
{
    static std::mutex m;
    return m;
}

std::vector<std::pair<std::string, Extension>> &extensions()
{
    static std::vector<std::pair<std::string, Extension>> all;
    return all;
}

std::function<double()> &clockSource()
{
    static std::function<double()> clock;
    return clock;
}

int oracleCode(const std::string &message)
{
    if (message.rfind("ORA-", 0) == 0)
        return std::atoi(message.c_str() + 4);
    return 0;
}

std::string afterColon(const std::string &message)
{
    const size_t colon = message.find(": ");
    return colon == std::string::npos ? std::string() : message.substr(colon + 2);
}

// SQLite's message in Oracle's words, for the kinds the screens can meet.
std::string oracleText(const std::string &message)
{
    if (message.rfind("ORA-", 0) == 0)
        return message;
    auto startsWith = [&](const char *prefix) { return message.rfind(prefix, 0) == 0; };
    // An object the session has no grant for is, to it, not there.
    if (startsWith("no such table") || startsWith("not authorized") ||
        (startsWith("access to ") && message.find(" is prohibited") != std::string::npos))
        return "ORA-00942: table or view does not exist";
    if (startsWith("no such column") || startsWith("no such function"))
        return "ORA-00904: \"" + upperAscii(afterColon(message)) + "\": invalid identifier";
    if (startsWith("UNIQUE constraint failed"))
        return "ORA-00001: unique constraint (" + upperAscii(afterColon(message)) + ") violated";
    if (startsWith("NOT NULL constraint failed"))
        return "ORA-01400: cannot insert NULL into (" + upperAscii(afterColon(message)) + ")";
    if (startsWith("FOREIGN KEY constraint failed"))
        return "ORA-02291: integrity constraint violated - parent key not found";
    if (startsWith("CHECK constraint failed"))
        return "ORA-02290: check constraint (" + upperAscii(afterColon(message)) + ") violated";
    if (startsWith("database is locked"))
        return "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    if (message.find("syntax error") != std::string::npos || startsWith("incomplete input"))
        return "ORA-00900: invalid SQL statement (" + message + ")";
    if (startsWith("row value misused"))
        return "ORA-00907: missing right parenthesis";
    if (startsWith("sub-select returns"))
        return "ORA-00913: too many values";
    if (startsWith("Expression tree is too large"))
        return "ORA-03001: unimplemented feature: expressions nested more than 1000 levels deep";
    if (startsWith("parser stack overflow")) // the engine reads a few dozen nested subqueries
        return "ORA-03001: unimplemented feature: subqueries nested too deeply for the embedded "
               "engine";
    if (startsWith("interrupted")) // the user's cancel, from the progress handler
        return "ORA-01013: user requested cancel of current operation";
    if (startsWith("ambiguous column name"))
        return "ORA-00918: column ambiguously defined";
    return "ORA-00600: internal error code, arguments: [" + message + "]";
}

[[noreturn]] void fail(sqlite3 *db)
{
    const std::string text = oracleText(sqlite3_errmsg(db));
    throw DatabaseError(text, oracleCode(text));
}

FieldType typeFromDeclared(const char *decl)
{
    const std::string d = upperAscii(decl);
    if (d.find("DATE") != std::string::npos || d.find("TIME") != std::string::npos)
        return FieldType::DateTime;
    if (d.find("INT") != std::string::npos)
        return FieldType::Integer;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
        d.find("CLOB") != std::string::npos)
        return FieldType::Text;
    if (d.find("BLOB") != std::string::npos || d.find("RAW") != std::string::npos)
        return FieldType::Blob;
    return FieldType::Number;
}

FieldType typeFromStorage(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER: return FieldType::Integer;
    case SQLITE_FLOAT: return FieldType::Number;
    case SQLITE_BLOB: return FieldType::Blob;
    default: return FieldType::Text;
    }
}

void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const Value &v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case ValueType::Null: rc = sqlite3_bind_null(stmt, index); break;
    case ValueType::Integer: rc = sqlite3_bind_int64(stmt, index, v.toInteger()); break;
    case ValueType::Number: {
        // Whole numbers go as integers: a text column compared with 10.0
        // would otherwise see '10.0' and miss '10'.
        const double d = v.toNumber();
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(d));
        else
            rc = sqlite3_bind_double(stmt, index, d);
        break;
    }
    case ValueType::Text: {
        const std::string s = v.toText();
        rc = s.empty() ? sqlite3_bind_null(stmt, index) // '' is null to Oracle
                       : sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()),
                                           SQLITE_TRANSIENT);
        break;
    }
    case ValueType::Date:
    case ValueType::DateTime: rc = sqlite3_bind_double(stmt, index, v.toDateTime()); break;
    case ValueType::Blob: {
        const Blob &b = v.toBlob();
        rc = sqlite3_bind_blob(stmt, index, b.bytes.data(), static_cast<int>(b.bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(db);
}

// The engine counts every allocation under a global mutex unless told not
// to before its first use; nothing here reads those counts, and a summary
// allocates for each text value of each row it groups.
void withoutMemoryStatistics()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Refused (and harmless) when the process has started the engine already.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}

// Virtual machine steps between two calls of the statement-wait hook: a
// few milliseconds of work, so the hook's own cost does not show.
constexpr int kProgressSteps = 100000;

class SqliteConnection : public DriverConnection {
public:
    explicit SqliteConnection(const ParameterList &params)
    {
        const std::string file = params.valueOr("SERVER NAME", "");
        if (file.empty())
            throw DatabaseError("ORA-12162: TNS:net service name is incorrectly specified", 12162);
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                          (file == ":memory:" ? SQLITE_OPEN_CREATE : 0);
        withoutMemoryStatistics();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier "
                                "specified (" +
                                    file + ")",
                                12154);
        }
        m_session.db = db;
        m_columnsOf = schemaColumns(db);
        m_session.params = params;
        m_session.user = upperAscii(params.valueOr("USER NAME", "ORVEN"));
        if (m_session.user.empty())
            m_session.user = "ORVEN";
        sqlite3_busy_timeout(db, 5000);
        // A long statement lets the program keep its screen alive (and
        // offer a cancel, which interrupts the connection); a cancel stops
        // the statement at its next pass here.
        sqlite3_progress_handler(
            db, kProgressSteps,
            [](void *self) {
                statementWaiting();
                return static_cast<SqliteConnection *>(self)->m_cancel.load() ? 1 : 0;
            },
            this);
        // A double-quoted name that matches no column is an error, as on
        // Oracle, and never a string (SQLite's compatibility default).
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        // Memory stays bounded whatever the plant's size: pages are read
        // into the connection's own cache and not mapped (mapped pages of
        // the file count as the process's memory), and a sort larger than
        // the cache goes on in temporary files, not in memory. The cache's
        // size is also each sort's share of memory, and a summary's nested
        // GROUP BY and ORDER BY hold up to five sorts at once: 16 MiB keeps
        // them near 80 MiB together, at 1,000,000 boxes as at 2,000,000.
        exec("PRAGMA temp_store = FILE; PRAGMA cache_size = -16384; PRAGMA mmap_size = 0;");
        registerOracleFunctions(m_session);
        std::vector<std::pair<std::string, Extension>> installed;
        {
            std::lock_guard lock(extensionMutex());
            installed = extensions();
        }
        for (auto &[name, extension] : installed)
            extension(m_session);
        // Each connection stages its IN-lists privately: a TEMP table hides
        // the shared one of the same name.
        exec("CREATE TEMP TABLE IF NOT EXISTS \"ORVEN.CLAUSULA_IN\" (CHAVE INTEGER, NUMERO NUMBER,"
             " DATA DATE, CARACTER VARCHAR2(4000));"
             "CREATE INDEX IF NOT EXISTS temp.\"ORVEN.CLAUSULA_IN_CHAVE\" ON "
             "\"ORVEN.CLAUSULA_IN\" (CHAVE);"
             // Values arrive as texts in the session's formats (dd/mm/yyyy
             // dates, "," decimals); the server converts them to the column's type.
             "CREATE TEMP TRIGGER IF NOT EXISTS \"ORVEN.CLAUSULA_IN_TIPOS\" AFTER INSERT ON "
             "\"ORVEN.CLAUSULA_IN\" WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text' "
             "BEGIN UPDATE \"ORVEN.CLAUSULA_IN\" SET "
             "NUMERO = CASE WHEN typeof(NUMERO) = 'text' THEN ora_to_number(NUMERO) ELSE NUMERO "
             "END, "
             "DATA = CASE WHEN typeof(DATA) = 'text' THEN "
             "ora_to_date(DATA, 'DD/MM/YYYY HH24:MI:SS') ELSE DATA END "
             "WHERE rowid = NEW.rowid; END;");
    }

    ~SqliteConnection() override
    {
        for (auto &[text, stmt] : m_statements)
            sqlite3_finalize(stmt); // null while a cursor has it: that cursor is gone by now
        m_statements.clear();
        m_session.extensionState.reset();
        sqlite3_close_v2(m_session.db);
    }

    ResultSet run(const std::string &driverText, const std::vector<Value> &params) override
    {
        const Translation &translation = translate(driverText, params);
        if (translation.statements.empty())
            return {};
        runLeading(translation, params);
        const Grouped grouped = groupedForm(translation);
        return Run(*this, grouped.sql, params, &translation.dateColumns, grouped.declaredTypes)
            .all();
    }

    std::unique_ptr<RowCursor> open(const std::string &driverText,
                                    const std::vector<Value> &params) override
    {
        const Translation &translation = translate(driverText, params);
        if (translation.statements.empty())
            return DriverConnection::open(driverText, params);
        runLeading(translation, params);
        const Grouped grouped = groupedForm(translation);
        return std::make_unique<Run>(*this, grouped.sql, params, &translation.dateColumns,
                                     grouped.declaredTypes);
    }

    std::string userName() const override { return m_session.user; }
    std::string statementRun(const Translation &translation)
    {
        return groupedForm(translation).sql;
    }
    // The user's cancel, from any thread or from the wait handler: it stops
    // what steps now and nothing after. (sqlite3_interrupt would not do:
    // SQLite keeps it until no statement of the connection is active, so a
    // cursor left open, a report's box list say, would make it stop every
    // later statement.)
    void interrupt() override
    {
        std::lock_guard lock(m_cancelMutex);
        if (m_stepping > 0)
            m_cancel = true;
    }
    sqlite3 *handle() const { return m_session.db; }
    const RoutineCatalog &catalog() const { return m_session.catalog; }

    // The translation for these values: a text compared with a parameter
    // bound to a number compares as numbers, in a translation of its own;
    // a DECODE of a parameter against literals becomes the branch its
    // value picks (one translation per branch, not per value).
    const Translation &translate(const std::string &driverText, const std::vector<Value> &params)
    {
        const Translation &asTexts = cachedTranslation(driverText, {});
        const TranslationChoice choice = translationChoice(asTexts, params);
        return choice.key.empty() ? asTexts : cachedTranslation(driverText, choice);
    }

private:
    using DeclaredTypes = std::vector<std::optional<std::string>>;

    // What the driver knows of a one-step statement that has a two-step form.
    struct OneStep {
        bool inTwoSteps = false; // its GROUP BY sorts rows, and the two-step form prepares
        DeclaredTypes types;     // its columns' declared types
    };

    // The statement to run for a translation's last one: its form grouped in
    // two steps when it has one and the one-step form's GROUP BY would sort
    // (a GROUP BY that reads an index in order is left as it is), typed as
    // the one-step form is (columns read through ora_partial_groups have no
    // declared types). The one-step form when it cannot be prepared (it then
    // fails with its own error) or the two-step form cannot.
    struct Grouped {
        const std::string &sql;
        const DeclaredTypes *declaredTypes = nullptr;
    };
    static const char *declaredType(const DeclaredTypes &types, int column)
    {
        return column < int(types.size()) && types[column] ? types[column]->c_str() : nullptr;
    }

    Grouped groupedForm(const Translation &translation)
    {
        const std::string &oneStep = translation.statements.back();
        if (translation.inPartialGroups.empty())
            return {oneStep};
        auto it = m_oneSteps.find(oneStep);
        if (it == m_oneSteps.end()) {
            OneStep known;
            sqlite3_stmt *stmt = nullptr;
            const std::string plan = "EXPLAIN QUERY PLAN " + oneStep;
            if (sqlite3_prepare_v2(m_session.db, plan.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                return {oneStep};
            }
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto *detail = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3));
                known.inTwoSteps =
                    known.inTwoSteps || (detail && std::strstr(detail, "TEMP B-TREE FOR GROUP BY"));
            }
            sqlite3_finalize(stmt);
            // A two-step form the engine would refuse stays unused.
            stmt = nullptr;
            if (sqlite3_prepare_v2(m_session.db, translation.inPartialGroups.c_str(), -1, &stmt,
                                   nullptr) != SQLITE_OK)
                known.inTwoSteps = false;
            sqlite3_finalize(stmt);
            if (sqlite3_prepare_v2(m_session.db, oneStep.c_str(), -1, &stmt, nullptr) !=
                SQLITE_OK) {
                sqlite3_finalize(stmt);
                return {oneStep};
            }
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const char *decl = sqlite3_column_decltype(stmt, c);
                known.types.push_back(decl ? std::optional<std::string>(decl) : std::nullopt);
            }
            sqlite3_finalize(stmt);
            it = m_oneSteps.emplace(oneStep, std::move(known)).first;
        }
        if (!it->second.inTwoSteps)
            return {oneStep};
        return {translation.inPartialGroups, &it->second.types};
    }

    void exec(const char *sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(m_session.db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string text = oracleText(err ? err : "unknown error");
            sqlite3_free(err);
            throw DatabaseError(text, oracleCode(text));
        }
    }

    const Translation &cachedTranslation(const std::string &driverText,
                                         const TranslationChoice &choice)
    {
        std::string key = driverText + choice.key;
        auto it = m_translations.find(key);
        if (it == m_translations.end())
            it = m_translations
                     .emplace(std::move(key),
                              translateOracle(driverText, m_session.catalog, m_columnsOf,
                                              choice.numericParams, choice.knownParams))
                     .first;
        return it->second;
    }

    // A prepared statement taken from the cache for one run, given back
    // (reset, bindings cleared) when the run lets it go. While it is out a
    // run of the same text prepares a second one.
    class Checkout {
    public:
        Checkout(SqliteConnection &owner, const std::string &sql)
            : m_owner(&owner), m_sql(sql), m_stmt(owner.takeStatement(sql))
        {}
        ~Checkout() { m_owner->giveBack(m_sql, m_stmt); }
        Checkout(const Checkout &) = delete;
        Checkout &operator=(const Checkout &) = delete;
        sqlite3_stmt *get() const { return m_stmt; }

    private:
        SqliteConnection *m_owner;
        std::string m_sql;
        sqlite3_stmt *m_stmt;
    };

    // One run of a statement: its parameters bound, its columns typed from
    // the declared types and the adapter's date hints, and its rows read
    // one step at a time (a column with neither takes the storage class of
    // its first value that is not null).
    class Run : public RowCursor {
    public:
        Run(SqliteConnection &owner, const std::string &sql, const std::vector<Value> &params,
            const std::vector<bool> *dateHints, const DeclaredTypes *declaredTypes = nullptr)
            : m_owner(&owner), m_db(owner.m_session.db), m_stmt(owner, sql)
        {
            sqlite3_stmt *stmt = m_stmt.get();
            const int count = sqlite3_bind_parameter_count(stmt);
            for (int i = 1; i <= count; ++i) {
                const char *name = sqlite3_bind_parameter_name(stmt, i);
                if (!name || name[0] != '?')
                    continue;
                const size_t n = std::strtoul(name + 1, nullptr, 10);
                if (n >= 1 && n <= params.size())
                    bindValue(m_db, stmt, i, params[n - 1]);
            }
            const int columns = sqlite3_column_count(stmt);
            m_typed.assign(columns, false);
            m_columns.resize(columns);
            for (int c = 0; c < columns; ++c) {
                m_columns[c].name = sqlite3_column_name(stmt, c);
                if (dateHints && c < static_cast<int>(dateHints->size()) && (*dateHints)[c]) {
                    m_columns[c].type = FieldType::DateTime;
                    m_typed[c] = true;
                } else if (const char *decl = declaredTypes ? declaredType(*declaredTypes, c)
                                                            : sqlite3_column_decltype(stmt, c)) {
                    m_columns[c].type = typeFromDeclared(decl);
                    m_typed[c] = true;
                }
            }
        }

        const std::vector<ColumnInfo> &columns() const override { return m_columns; }

        bool fetch(std::vector<Value> &row) override
        {
            if (m_done)
                return false;
            sqlite3_stmt *stmt = m_stmt.get();
            const int rc = m_owner->step(stmt);
            if (rc == SQLITE_DONE) {
                m_done = true;
                return false;
            }
            if (rc != SQLITE_ROW)
                fail(m_db);
            const int columns = static_cast<int>(m_columns.size());
            row.clear();
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                const int storage = sqlite3_column_type(stmt, c);
                if (!m_typed[c] && storage != SQLITE_NULL) {
                    m_columns[c].type = typeFromStorage(storage);
                    m_typed[c] = true;
                }
                row.push_back(readValue(stmt, c, storage, m_columns[c].type));
            }
            return true;
        }

        // Every row, for a buffered result; the columns' final types with them.
        ResultSet all()
        {
            ResultSet result;
            std::vector<Value> row;
            while (fetch(row))
                result.rows.push_back(std::move(row));
            result.columns = m_columns;
            return result;
        }

    private:
        SqliteConnection *m_owner;
        sqlite3 *m_db;
        Checkout m_stmt;
        std::vector<ColumnInfo> m_columns;
        std::vector<bool> m_typed;
        bool m_done = false;
    };

    // One step of a statement, during which interrupt() may cancel it. A
    // cancel not yet seen when the outermost step ends is dropped.
    int step(sqlite3_stmt *stmt)
    {
        {
            std::lock_guard lock(m_cancelMutex);
            ++m_stepping;
        }
        const int rc = sqlite3_step(stmt);
        std::lock_guard lock(m_cancelMutex);
        if (--m_stepping == 0)
            m_cancel = false;
        return rc;
    }

    sqlite3_stmt *takeStatement(const std::string &sql)
    {
        auto it = m_statements.find(sql);
        if (it != m_statements.end() && it->second) {
            sqlite3_stmt *stmt = it->second;
            it->second = nullptr;
            return stmt;
        }
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_session.db, sql.c_str(), static_cast<int>(sql.size()), &stmt,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(m_session.db);
        }
        return stmt;
    }

    void giveBack(const std::string &sql, sqlite3_stmt *stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_stmt *&slot = m_statements[sql];
        if (slot)
            sqlite3_finalize(stmt); // a second one, prepared while the first was out
        else
            slot = stmt;
    }

    // The statements of a translation before its last run without rows.
    void runLeading(const Translation &translation, const std::vector<Value> &params)
    {
        for (size_t s = 0; s + 1 < translation.statements.size(); ++s)
            Run(*this, translation.statements[s], params, nullptr).all();
    }

    static Value readValue(sqlite3_stmt *stmt, int c, int storage, FieldType type)
    {
        switch (storage) {
        case SQLITE_NULL: return Value::null();
        case SQLITE_INTEGER:
            if (type == FieldType::DateTime)
                return Value::dateTime(static_cast<double>(sqlite3_column_int64(stmt, c)));
            return Value::integer(sqlite3_column_int64(stmt, c));
        case SQLITE_FLOAT:
            if (type == FieldType::DateTime)
                return Value::dateTime(sqlite3_column_double(stmt, c));
            return Value::number(sqlite3_column_double(stmt, c));
        case SQLITE_BLOB: {
            const auto *data = static_cast<const unsigned char *>(sqlite3_column_blob(stmt, c));
            Blob b;
            b.bytes.assign(data, data + sqlite3_column_bytes(stmt, c));
            return Value::blob(std::move(b));
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            return Value::text(std::string(text, sqlite3_column_bytes(stmt, c)));
        }
        }
    }

    Session m_session;
    ColumnsOf m_columnsOf;
    std::unordered_map<std::string, Translation> m_translations;
    // One-step statements that have a two-step form, by their text.
    std::unordered_map<std::string, OneStep> m_oneSteps;
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
    std::mutex m_cancelMutex;
    int m_stepping = 0;              // steps under way (a step may run another inside)
    std::atomic<bool> m_cancel{false}; // read by the progress handler
};

class SqliteDriver : public Driver {
public:
    std::string name() const override { return "SQLITE"; }
    std::unique_ptr<DriverConnection> connect(const ParameterList &params) override
    {
        return std::make_unique<SqliteConnection>(params);
    }
};

} // namespace

ColumnsOf schemaColumns(sqlite3 *db)
{
    return [db](const std::string &table) {
        std::vector<SchemaColumn> columns;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return columns;
        sqlite3_bind_text(stmt, 1, table.data(), int(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *type = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
            columns.push_back(SchemaColumn{
                upperAscii(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                type ? type : ""});
        }
        sqlite3_finalize(stmt);
        return columns;
    };
}

void installExtension(const std::string &name, Extension extension)
{
    std::lock_guard lock(extensionMutex());
    for (auto &entry : extensions())
        if (entry.first == name) {
            entry.second = std::move(extension);
            return;
        }
    extensions().emplace_back(name, std::move(extension));
}

void setClock(std::function<double()> clock) { clockSource() = std::move(clock); }

double clockNow()
{
    const auto &clock = clockSource();
    return clock ? clock() : localNow();
}

std::unique_ptr<Driver> makeDriver() { return std::make_unique<SqliteDriver>(); }

sqlite3 *rawHandle(DriverConnection &connection)
{
    auto *c = dynamic_cast<SqliteConnection *>(&connection);
    if (!c)
        throw DatabaseError("not a connection of the embedded engine");
    return c->handle();
}

const RoutineCatalog &routineCatalog(DriverConnection &connection)
{
    auto *c = dynamic_cast<SqliteConnection *>(&connection);
    if (!c)
        throw DatabaseError("not a connection of the embedded engine");
    return c->catalog();
}

const Translation &translationFor(DriverConnection &connection, const std::string &driverText,
                                  const std::vector<Value> &params)
{
    auto *c = dynamic_cast<SqliteConnection *>(&connection);
    if (!c)
        throw DatabaseError("not a connection of the embedded engine");
    return c->translate(driverText, params);
}

std::string statementRun(DriverConnection &connection, const Translation &translation)
{
    auto *c = dynamic_cast<SqliteConnection *>(&connection);
    if (!c)
        throw DatabaseError("not a connection of the embedded engine");
    return c->statementRun(translation);
}

} // namespace orven::db::sqlite
