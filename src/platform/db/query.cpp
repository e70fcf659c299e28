// The query component. A buffered query fetches its rows at open and its
// cursor moves over the buffer; a forward-only one reads the driver's cursor.
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace orven::db {

const Value &Field::value() const { return m_query->currentValue(m_index); }

Query::Query(std::string databaseName) : m_databaseName(std::move(databaseName)) {}

Query::~Query() { close(); }

void Query::setDatabaseName(std::string name)
{
    close();
    m_databaseName = std::move(name);
}

std::string Query::sql() const { return m_text; }

void Query::setSql(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    if (text.empty())
        lines.clear();
    setSqlLines(std::move(lines));
}

void Query::setSqlLines(std::vector<std::string> lines)
{
    close();
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    if (text == m_text && lines == m_lines)
        return; // the same text: the same parameters, values and all
    m_lines = std::move(lines);
    m_text = std::move(text);
    rederive();
}

void Query::addSqlLine(std::string_view line)
{
    close();
    if (!m_lines.empty())
        m_text += '\n';
    m_text += line;
    m_lines.emplace_back(line);
    rederive();
}

void Query::rederive()
{
    constexpr size_t kDerivedKept = 8;
    const std::string &text = m_text;
    auto seen = std::find_if(m_derived.begin(), m_derived.end(),
                             [&](const Derived &d) { return d.text == text; });
    if (seen == m_derived.end()) {
        if (m_derived.size() == kDerivedKept)
            m_derived.erase(m_derived.begin());
        m_derived.push_back({text, parseParameters(text)});
        seen = m_derived.end() - 1;
    }
    ParsedText parsed = seen->parsed;
    std::vector<Parameter> params;
    params.reserve(parsed.names.size());
    for (std::string &name : parsed.names) {
        Parameter p;
        for (const Parameter &old : m_params)
            if (sameName(old.name, name)) {
                p = old;
                break;
            }
        p.name = std::move(name);
        params.push_back(std::move(p));
    }
    m_params = std::move(params);
    m_driverText = std::move(parsed.driverText);
}

bool Query::hasParam(std::string_view name) const
{
    for (const Parameter &p : m_params)
        if (sameName(p.name, name))
            return true;
    return false;
}

Parameter &Query::param(std::string_view name)
{
    for (Parameter &p : m_params)
        if (sameName(p.name, name))
            return p;
    throw DatabaseError("Parameter '" + std::string(name) + "' not found");
}

std::vector<Value> Query::boundValues() const
{
    std::vector<Value> values;
    values.reserve(m_params.size());
    for (const Parameter &p : m_params)
        values.push_back(p.value); // a parameter nobody bound goes as null
    return values;
}

Connection &Query::connection() const
{
    Database *db = Database::find(m_databaseName);
    if (!db)
        throw DatabaseError("Unknown database: " + m_databaseName);
    return db->connection();
}

ResultSet Query::runText() { return connection().run(m_driverText, boundValues()); }

void Query::takeColumns(std::vector<ColumnInfo> columns)
{
    // A bare parameter in the select list is named as the server names it:
    // the parameter as written (":P_LINHA").
    for (ColumnInfo &column : columns) {
        if (column.name.size() > 1 && column.name[0] == '?') {
            const size_t n = std::strtoul(column.name.c_str() + 1, nullptr, 10);
            if (n >= 1 && n <= m_params.size())
                column.name = ":" + upperAscii(m_params[n - 1].name);
        }
    }
    m_fields.clear();
    ++m_fieldsVersion;
    m_fields.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        m_fields.emplace_back(this, static_cast<int>(i), std::move(columns[i]));
}

void Query::openCursor()
{
    m_cursor.reset(); // a statement runs again only once its last run is let go
    m_cursor = connection().open(m_driverText, m_runValues);
    m_row = 0;
    m_atEnd = false;
    fetchForward();
}

void Query::fetchForward()
{
    if (!m_cursor->fetch(m_current)) {
        m_atEnd = true;
        m_current.clear();
        m_cursor.reset(); // the statement is free for others at once
        return;
    }
    // A column typed by its values takes the type of the first one not null.
    const std::vector<ColumnInfo> &columns = m_cursor->columns();
    for (size_t i = 0; i < m_fields.size() && i < columns.size(); ++i)
        m_fields[i].m_info.type = columns[i].type;
}

void Query::open()
{
    if (m_open)
        return;
    if (beforeOpen)
        beforeOpen(*this);
    if (m_forwardOnly) {
        m_runValues = boundValues();
        m_cursor = connection().open(m_driverText, m_runValues);
        takeColumns(m_cursor->columns());
        m_row = 0;
        m_atEnd = false;
        fetchForward(); // the first row, so eof() and the fields answer at once
    } else {
        m_result = runText();
        takeColumns(std::move(m_result.columns));
        m_result.columns.clear();
        m_row = 0;
    }
    m_open = true;
    m_registeredWith = Database::find(m_databaseName);
    if (m_registeredWith)
        m_registeredWith->registerDataSet(this);
}

void Query::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_result = {};
    m_cursor.reset();
    m_current.clear();
    m_runValues.clear();
    m_atEnd = false;
    m_fields.clear();
    ++m_fieldsVersion;
    m_row = 0;
    if (m_registeredWith && Database::find(m_databaseName) == m_registeredWith)
        m_registeredWith->unregisterDataSet(this);
    m_registeredWith = nullptr;
}

void Query::execute()
{
    close();
    runText();
}

void Query::setForwardOnly(bool forwardOnly)
{
    if (forwardOnly == m_forwardOnly)
        return;
    close();
    m_forwardOnly = forwardOnly;
}

void Query::first()
{
    if (m_open && m_forwardOnly && m_row > 0)
        openCursor();
    else if (!m_forwardOnly)
        m_row = 0;
}

void Query::next()
{
    if (m_forwardOnly) {
        if (m_open && !m_atEnd) {
            ++m_row;
            fetchForward();
        }
    } else if (m_row < static_cast<int>(m_result.rows.size())) {
        ++m_row;
    }
}

bool Query::eof() const
{
    if (m_forwardOnly)
        return !m_open || m_atEnd;
    return !m_open || m_row >= static_cast<int>(m_result.rows.size());
}

int Query::recordCount() const
{
    if (!m_open)
        return 0;
    if (m_forwardOnly)
        return m_atEnd ? m_row : -1;
    return static_cast<int>(m_result.rows.size());
}

const std::vector<std::vector<Value>> &Query::rows() const
{
    if (m_forwardOnly && m_open)
        throw std::logic_error("a forward-only query keeps no rows");
    return m_result.rows;
}

const Field *Query::findField(std::string_view name) const
{
    for (const Field &f : m_fields)
        if (sameName(f.name(), name))
            return &f;
    return nullptr;
}

const Field &Query::fieldByName(std::string_view name) const
{
    if (const Field *f = findField(name))
        return *f;
    throw DatabaseError("Field '" + std::string(name) + "' not found");
}

const Value &Query::currentValue(int column) const
{
    static const Value kNull;
    if (eof())
        return kNull;
    if (m_forwardOnly)
        return m_current.at(column);
    return m_result.rows[m_row].at(column);
}

} // namespace orven::db
