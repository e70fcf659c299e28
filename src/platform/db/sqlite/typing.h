// What the dialect adapter knows of the values of a statement without
// reading the schema: the type of an expression (number, text, date or
// unknown) and the result columns of each query level, so that date columns
// come out as dates and Oracle's conversions can be chosen.
//
// A table column counts as a date when its name says so by the ERP's naming
// (DATA, DATA_*, DT_*, *_DATA); a column of a FROM subquery has the type of
// its expression there.
#pragma once

#include "platform/db/sqlite/names.h"
#include "platform/db/sqlite/sql_ast.h"

#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

enum class ValueType { Unknown, Number, Text, Date };

struct ColumnShape {
    std::string name; // upper case unless quoted
    ValueType type = ValueType::Unknown;
    bool date = false; // what Translation::dateColumns reports
};

struct QueryShape {
    std::vector<ColumnShape> columns;
    bool complete = true; // false after a "*" over a table
};

// One FROM item of a query level, as expressions of that level see it.
struct Source {
    std::string alias; // upper case
    bool isTable = true;
    std::string table;  // tables: the name as the embedded database spells it
    bool typed = false; // tables: shape holds the schema's columns
    QueryShape shape;   // subqueries only
};
using Scope = std::vector<Source>;

ValueType declaredValueType(std::string_view declaredType); // "VARCHAR2(10)" -> Text
bool looksLikeDateColumn(std::string_view upperName);
const ColumnShape *resolveColumn(const Expr &column, const Scope &scope);
// Expressions already rewritten (ora_* calls); a scalar subquery's type is
// the type of its first result column, remembered on the node.
ValueType typeOf(const Expr &e, const Scope &scope);

} // namespace orven::db::sqlite
