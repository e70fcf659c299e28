// The Oracle dialect adapter of the embedded engine: turns one statement of
// the system's Oracle texts into SQLite statements with Oracle's results.
// Parameters arrive as "?N" tokens and must come out unchanged (they may
// move, e.g. when a "(+)" condition moves into an ON clause).
#pragma once

#include "platform/db/sqlite/routine_catalog.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

struct Translation {
    // Statements to run in order; an anonymous block gives one per call.
    // Only the last may return rows.
    std::vector<std::string> statements;
    // For each result column of the last statement: true when the column
    // holds a date (days since 1899-12-30), so fields come out as dates even
    // where SQLite knows no declared type (expressions such as TRUNC(SYSDATE)).
    std::vector<bool> dateColumns;
    // Parameters ("?N": N) compared directly with a text expression. Oracle
    // compares those as numbers when the value bound is a number ('010' = 10),
    // as texts otherwise; the statements above compare as texts. When one of
    // them is bound to a number, translate again naming it in numericParams.
    std::vector<int> textComparedParams;
};

// The columns of a table or view, by its name as the embedded database
// spells it ("ORVEN_VEN.LINHA"); empty when there is no such table. The
// adapter reads the schema to place unqualified columns of "(+)" joins, to
// tell select-list aliases from columns, and to know which columns hold
// numbers, texts or dates (Oracle's conversions depend on it).
struct SchemaColumn {
    std::string name;           // upper case
    std::string declaredType;   // as declared: "VARCHAR2(20)", "NUMBER", "DATE", ...
};
using ColumnsOf = std::function<std::vector<SchemaColumn>(const std::string &table)>;

// Throws DatabaseError with an Oracle-style text for what it cannot take.
// numericParams: parameters bound to numbers, among textComparedParams.
Translation translateOracle(std::string_view oracleText, const RoutineCatalog &catalog,
                            const ColumnsOf &columnsOf = {},
                            const std::vector<int> &numericParams = {});

} // namespace orven::db::sqlite
