// The query component: an SQL text held as lines, its named parameters,
// and a result with a cursor. Replacing the text re-derives the parameter
// list once, keeps the value and type of every parameter whose name
// survives, and closes the query. By default the rows are fetched when the
// query opens, so record counts and moving back to the first row are cheap;
// a forward-only query instead steps the open statement one row at a time
// and holds only the current row, for results read once from first to last.
#pragma once

#include "platform/db/driver.h"
#include "platform/db/parameters.h"
#include "platform/db/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db {

class Connection;
class Database;
class Query;

class Field {
public:
    Field(const Query *query, int index, ColumnInfo info)
        : m_query(query), m_index(index), m_info(std::move(info))
    {}
    const std::string &name() const { return m_info.name; }
    int index() const { return m_index; }
    FieldType type() const { return m_info.type; }
    const Value &value() const;
    bool isNull() const { return value().isNull(); }
    std::int64_t asInteger() const { return value().toInteger(); }
    double asFloat() const { return value().toNumber(); }
    std::string asString() const { return value().toText(); }
    double asDateTime() const { return value().toDateTime(); }

private:
    friend class Query;
    const Query *m_query;
    int m_index;
    ColumnInfo m_info;
};

class Query {
public:
    explicit Query(std::string databaseName = "Data_Base");
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const std::string &databaseName() const { return m_databaseName; }
    void setDatabaseName(std::string name);

    // The text, lines joined by "\n".
    std::string sql() const;
    const std::vector<std::string> &sqlLines() const { return m_lines; }
    void setSql(std::string_view text);
    void setSqlLines(std::vector<std::string> lines);
    void addSqlLine(std::string_view line);
    void clearSql() { setSqlLines({}); }

    const std::vector<Parameter> &params() const { return m_params; }
    bool hasParam(std::string_view name) const;
    Parameter &param(std::string_view name); // throws DatabaseError when the text has no such name
    void setParam(std::string_view name, Value value)
    {
        param(name).value = std::move(value);
        param(name).bound = true;
    }
    void clearParam(std::string_view name) { setParam(name, Value::null()); }

    // Called at the start of open(), before the text goes to the database.
    std::function<void(Query &)> beforeOpen;

    // Forward-only reading. first() after
    // the first row runs the statement again, with the same values and
    // without beforeOpen; the record count is known once the last row has
    // been read (-1 before); rows() is not there.
    // Changing the mode closes the query.
    void setForwardOnly(bool forwardOnly);
    bool forwardOnly() const { return m_forwardOnly; }

    void open();
    void close();
    void execute(); // a statement without rows
    bool isOpen() const { return m_open; }

    void first();
    void next();
    bool eof() const;
    int recordCount() const;
    int recNo() const { return m_row; } // 0-based

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const Field &field(int index) const { return m_fields.at(index); }
    const Field *findField(std::string_view name) const;
    const Field &fieldByName(std::string_view name) const; // throws DatabaseError when absent
    // Changes whenever the query gets a new list of fields (at open and
    // close), so a reader may keep where each name stands until then.
    std::uint64_t fieldsVersion() const { return m_fieldsVersion; }

    // Every row of a buffered query; throws std::logic_error on a forward-only one.
    const std::vector<std::vector<Value>> &rows() const;
    const Value &currentValue(int column) const;

private:
    void rederive();
    std::vector<Value> boundValues() const;
    Connection &connection() const;
    ResultSet runText();
    void openCursor();
    void fetchForward();
    void takeColumns(std::vector<ColumnInfo> columns);

    std::string m_databaseName;
    Database *m_registeredWith = nullptr;
    std::vector<std::string> m_lines;
    std::string m_text; // the lines joined by "\n"
    std::vector<Parameter> m_params;
    std::string m_driverText;
    // Texts derived lately: handlers switch blocks off and on before every
    // open, so a detail query cycles through a few texts once per master row.
    struct Derived {
        std::string text;
        ParsedText parsed;
    };
    std::vector<Derived> m_derived;
    bool m_open = false;
    bool m_forwardOnly = false;
    ResultSet m_result;                  // buffered: every row
    std::unique_ptr<RowCursor> m_cursor; // forward-only: the open statement...
    std::vector<Value> m_current;        // ...its current row...
    std::vector<Value> m_runValues;      // ...and the values it ran with
    bool m_atEnd = false;
    std::vector<Field> m_fields;
    std::uint64_t m_fieldsVersion = 0;
    int m_row = 0;
};

} // namespace orven::db
