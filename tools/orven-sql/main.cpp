// orven-sql: runs one statement of the system's Oracle dialect on a
// development database, or on any ODBC data source (the ERP's Oracle
// server), and prints a tab-separated header and rows.
//
//   orven-sql (--db FILE | --odbc CONNECTION-STRING) [--param NAME=VALUE]...
//             (--file SQLFILE | SQL)
//
// With --odbc the password comes from the setting "database/password" when
// the connection string has none.
//
// Values: a number, d:YYYY-MM-DD[THH:MM:SS] for a date, s:text, or null.
// --explain prints the embedded engine's translation for the values given
// (a DECODE of a parameter against literals becomes its branch) and its plan
// instead of the rows.
#include "common/application_role.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace orven::db;

namespace {

int usage()
{
    std::cerr << "usage: orven-sql (--db FILE | --odbc CONNECTION-STRING) [--param NAME=VALUE]...\n"
                 "                 [--explain] (--file SQLFILE | SQL)\n"
                 "  VALUE: a number, d:YYYY-MM-DD[THH:MM:SS], s:text or null\n";
    return 2;
}

// Reads the digits of a date part; every character must be used.
bool datePart(const std::string &text, size_t &pos, size_t digits, char after, int &out)
{
    out = 0;
    for (size_t i = 0; i < digits; ++i, ++pos) {
        if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
            return false;
        out = out * 10 + (text[pos] - '0');
    }
    if (after == 0)
        return pos == text.size();
    return pos < text.size() && text[pos++] == after;
}

Value parseDate(const std::string &text)
{
    const std::string s = text.substr(2);
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    size_t pos = 0;
    const bool withTime = s.size() > 10;
    bool ok = datePart(s, pos, 4, '-', y) && datePart(s, pos, 2, '-', m) &&
              datePart(s, pos, 2, withTime ? 'T' : 0, d);
    if (ok && withTime)
        ok = datePart(s, pos, 2, ':', hh) && datePart(s, pos, 2, ':', mi) &&
             datePart(s, pos, 2, 0, ss);
    ok = ok && y >= 1 && m >= 1 && m <= 12 && d >= 1 && hh < 24 && mi < 60 && ss < 60;
    if (ok) {
        // A day the month does not have comes back as another day.
        const CalendarDate back = decodeDateTime(encodeDate(y, m, d));
        ok = back.day == d && back.month == m;
    }
    if (!ok)
        throw std::invalid_argument("not a date: " + text + " (use d:YYYY-MM-DD[THH:MM:SS])");
    return withTime ? Value::dateTime(encodeDateTime(y, m, d, hh, mi, ss))
                    : Value::date(encodeDate(y, m, d));
}

// A number exactly as written, or refused: whole numbers as 64-bit
// integers (all their digits), others as doubles, which hold 15
// significant digits; a value beyond either is never rounded silently.
Value parseNumber(const std::string &text)
{
    const auto refused = [&](const std::string &why) {
        return std::invalid_argument(text + ": " + why);
    };
    // [+-]digits[.digits][(e|E)[+-]digits], nothing else.
    size_t pos = text.size() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const size_t mantissa = pos;
    std::string significant;
    bool point = false, whole = true;
    for (; pos < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[pos])) || (text[pos] == '.' && !point));
         ++pos) {
        if (text[pos] == '.') {
            point = true;
            continue;
        }
        if (point && text[pos] != '0')
            whole = false;
        if (!significant.empty() || text[pos] != '0')
            significant += text[pos];
    }
    const bool hasDigits = text.find_first_of("0123456789", mantissa) < pos;
    bool exponent = false;
    if (hasDigits && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        exponent = true;
        size_t digits = ++pos;
        if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
            ++digits;
        pos = digits;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos == digits)
            pos = std::string::npos;
    }
    if (!hasDigits || pos != text.size())
        throw std::invalid_argument("not a number: " + text + " (use s:" + text +
                                    " for a text, d:YYYY-MM-DD for a date)");
    if (whole && !exponent) {
        const std::string digits = text.substr(0, text.find('.'));
        long long v = 0;
        const char *first = digits.data() + (digits[0] == '+' ? 1 : 0);
        const auto [end, ec] = std::from_chars(first, digits.data() + digits.size(), v);
        if (ec != std::errc() || end != digits.data() + digits.size())
            throw refused("a whole number beyond 64 bits cannot be held exactly");
        return Value::integer(v);
    }
    while (!significant.empty() && significant.back() == '0')
        significant.pop_back();
    if (significant.size() > 15)
        throw refused("more than the 15 significant digits a decimal number holds");
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v) || (v == 0 && !significant.empty()))
        throw refused("beyond the range of a number");
    if (exponent && v == std::floor(v) && std::fabs(v) < 9.0e18)
        return Value::integer(static_cast<long long>(v));
    return Value::number(v);
}

Value parseValue(const std::string &text)
{
    if (text == "null")
        return Value::null();
    if (text.rfind("s:", 0) == 0)
        return Value::text(text.substr(2));
    if (text.rfind("d:", 0) == 0)
        return parseDate(text);
    return parseNumber(text);
}

// Whether the statement changes rows (its count is worth telling).
bool changesRows(const std::string &text)
{
    size_t b = 0;
    while (b < text.size() && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    std::string word;
    while (b < text.size() && std::isalpha(static_cast<unsigned char>(text[b])))
        word += char(std::toupper(static_cast<unsigned char>(text[b++])));
    return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE";
}

std::string cellText(const Field &field)
{
    const Value &v = field.value();
    if (v.isNull())
        return {};
    if (field.type() == FieldType::DateTime)
        return formatDateTime(v.toDateTime(), true);
    std::string s = v.type() == ValueType::Blob
                        ? "<blob " + std::to_string(v.toBlob().bytes.size()) + " bytes>"
                        : v.toText();
    for (char &c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// SQLite's plan of one statement, as "-- id parent detail" lines.
void printPlan(sqlite3 *db, const std::string &statement)
{
    const std::string plan = "EXPLAIN QUERY PLAN " + statement;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, plan.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::cout << "-- no plan: " << sqlite3_errmsg(db) << "\n";
        sqlite3_finalize(stmt);
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        std::cout << "-- " << sqlite3_column_int(stmt, 0) << " " << sqlite3_column_int(stmt, 1)
                  << " " << sqlite3_column_text(stmt, 3) << "\n";
    sqlite3_finalize(stmt);
}

// The statements the engine runs for text with these values (a parameter
// not given goes as null), and SQLite's plan of the last one; for a GROUP
// BY run in two steps also the plan of its one-step form, whose subquery is
// the query under the partial groups.
void explain(Connection &connection, const std::string &text,
             const std::map<std::string, Value> &values)
{
    sqlite3 *db = sqlite::rawHandle(connection.driverConnection());
    const ParsedText parsed = parseParameters(text);
    std::vector<Value> bound;
    for (const std::string &name : parsed.names) {
        Value value;
        for (const auto &[given, v] : values)
            if (sameName(given, name))
                value = v;
        bound.push_back(value);
    }
    const sqlite::Translation &translation =
        sqlite::translationFor(connection.driverConnection(), parsed.driverText, bound);
    const std::string last = sqlite::statementRun(connection.driverConnection(), translation);
    const bool twoSteps = last != translation.statements.back();
    for (size_t i = 0; i + 1 < translation.statements.size(); ++i)
        std::cout << translation.statements[i] << ";\n";
    std::cout << last << ";\n-- plan\n";
    printPlan(db, last);
    if (twoSteps) {
        std::cout << "-- plan of the one-step form\n";
        printPlan(db, translation.statements.back());
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::string dbFile, odbcString, sqlText;
    std::vector<std::pair<std::string, std::string>> params;
    bool explainOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--db") {
                dbFile = next();
            } else if (arg == "--odbc") {
                odbcString = next();
            } else if (arg == "--param") {
                const std::string p = next();
                const size_t eq = p.find('=');
                if (eq == std::string::npos)
                    throw std::invalid_argument("--param takes NAME=VALUE, not " + p);
                params.emplace_back(p.substr(0, eq), p.substr(eq + 1));
            } else if (arg == "--file") {
                std::ifstream in(next(), std::ios::binary);
                if (!in) {
                    std::cerr << "orven-sql: cannot read " << argv[i] << "\n";
                    return 2;
                }
                if (!sqlText.empty())
                    throw std::invalid_argument("give one statement (--file and another)");
                std::ostringstream s;
                s << in.rdbuf();
                sqlText = s.str();
            } else if (arg == "--explain") {
                explainOnly = true;
            } else if (arg == "-h" || arg == "--help") {
                usage();
                return 0;
            } else if (!arg.empty() && arg[0] == '-') {
                std::cerr << "orven-sql: unknown option " << arg << "\n";
                return usage();
            } else {
                if (!sqlText.empty())
                    throw std::invalid_argument("give one statement (found a second: " + arg + ")");
                sqlText = arg;
            }
        } catch (const std::exception &e) {
            std::cerr << "orven-sql: " << e.what() << "\n";
            return 2;
        }
    }
    if (dbFile.empty() == odbcString.empty() || sqlText.empty())
        return usage();
    if (explainOnly && !odbcString.empty()) {
        std::cerr << "orven-sql: --explain shows the embedded engine's work; use it with --db\n";
        return 2;
    }
    // Values are read before the database is touched, so a typo changes nothing.
    std::map<std::string, Value> values;
    for (const auto &[name, value] : params) {
        try {
            if (!values.emplace(name, parseValue(value)).second)
                throw std::invalid_argument("given twice");
        } catch (const std::exception &e) {
            std::cerr << "orven-sql: --param " << name << ": " << e.what() << "\n";
            return 2;
        }
    }

    try {
        orven::devdb::installRoutines();
        const ParameterList connectionParams =
            odbcString.empty()
                ? ParameterList({"SERVER NAME=" + dbFile})
                : ParameterList({"DRIVER NAME=ODBC", "ODBC CONNECTION STRING=" + odbcString});
        Connection connection(connectionParams);
        orven::tools::setApplicationRole(connection);
        Database database("Data_Base");
        database.attach(connection.handle());
        if (explainOnly) {
            explain(connection, sqlText, values);
            return 0;
        }
        Query query;
        // The rows are printed once, in order: read forward, none held.
        query.setForwardOnly(true);
        query.setSql(sqlText);
        for (const auto &[name, value] : params) {
            if (!query.hasParam(name))
                throw DatabaseError("ORA-01036: illegal variable name/number (" + name + ")");
            query.setParam(name, values.at(name));
        }
        for (const Parameter &p : query.params())
            if (!p.bound)
                throw DatabaseError("ORA-01008: not all variables bound (:" + p.name + ")");
        query.open();
        if (query.fieldCount() == 0) {
            // The count comes from the embedded engine; an ODBC source's
            // count is not offered by the database layer.
            if (changesRows(sqlText) && odbcString.empty()) {
                const long long changed =
                    sqlite3_changes64(sqlite::rawHandle(connection.driverConnection()));
                std::cout << changed << (changed == 1 ? " row" : " rows") << " changed\n";
            }
            return 0;
        }
        for (int c = 0; c < query.fieldCount(); ++c)
            std::cout << (c ? "\t" : "") << query.field(c).name();
        std::cout << "\n";
        for (query.first(); !query.eof(); query.next()) {
            for (int c = 0; c < query.fieldCount(); ++c)
                std::cout << (c ? "\t" : "") << cellText(query.field(c));
            std::cout << "\n";
        }
        return 0;
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
