// The Oracle dialect adapter of the embedded engine: turns one statement of
// the system's Oracle texts into SQLite statements with Oracle's results.
// Parameters arrive as "?N" tokens and must come out unchanged (they may
// move, e.g. when a "(+)" condition moves into an ON clause).
#pragma once

#include "platform/db/sqlite/routine_catalog.h"
#include "platform/db/value.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

// A parameter that DECODE compares with literals only, as in
// "V.CANCELADO = DECODE(:FILTRA_DATA_BASE, 1, V.CANCELADO, 0)": every search
// value of those DECODEs, all numbers or all texts.
struct DecodedParam {
    int number = 0;                    // "?N": N
    bool numbers = true;               // the search values are number literals
    std::vector<std::string> literals; // as written
};

// Which search value of p the bound value v equals: its index in
// p.literals, -1 when none (null equals none), -2 when it takes a
// conversion to tell (a text against numbers, a number against texts).
int decodeMatch(const DecodedParam &p, const Value &v);

struct Translation {
    // Statements to run in order; an anonymous block gives one per call.
    // Only the last may return rows.
    std::vector<std::string> statements;
    // For each result column of the last statement: true when the column
    // holds a date (days since 1899-12-30), so fields come out as dates even
    // where SQLite knows no declared type (expressions such as TRUNC(SYSDATE)).
    std::vector<bool> dateColumns;
    // The last statement grouped in two steps (partial_groups.h), to run in
    // its place: the same rows, in the same order, under the same names.
    // Empty when it has not that shape. Its columns' declared types are the
    // last statement's.
    std::string inPartialGroups;
    // Parameters ("?N": N) compared directly with a text expression. Oracle
    // compares those as numbers when the value bound is a number ('010' = 10),
    // as texts otherwise; the statements above compare as texts. When one of
    // them is bound to a number, translate again naming it in numericParams.
    std::vector<int> textComparedParams;
    // Parameters that DECODE compares with literals only (never two kinds
    // of literal for one parameter). Translated again with their values in
    // knownParams, each such DECODE becomes the result its value picks when
    // that result is a literal or a parameter: "V.CANCELADO = 0", which an
    // index (partial or not) can serve, where the CASE could use none. The
    // translation then depends only on decodeMatch of each known value.
    std::vector<DecodedParam> decodedParams;
};

// What the translation of a text for bound values depends on, read from
// its translation without values (asTexts): the parameters of
// textComparedParams bound to numbers, the values of decodedParams that
// decodeMatch can place, and a key naming both (empty: asTexts serves).
struct TranslationChoice {
    std::vector<int> numericParams;
    std::map<int, Value> knownParams;
    std::string key;
};
TranslationChoice translationChoice(const Translation &asTexts, const std::vector<Value> &params);

// The columns of a table or view, by its name as the embedded database
// spells it ("ORVEN_VEN.LINHA"); empty when there is no such table. The
// adapter reads the schema to place unqualified columns of "(+)" joins, to
// tell select-list aliases from columns, and to know which columns hold
// numbers, texts or dates (Oracle's conversions depend on it).
struct SchemaColumn {
    std::string name;         // upper case
    std::string declaredType; // as declared: "VARCHAR2(20)", "NUMBER", "DATE", ...
};
using ColumnsOf = std::function<std::vector<SchemaColumn>(const std::string &table)>;

// Throws DatabaseError with an Oracle-style text for what it cannot take.
// numericParams: parameters bound to numbers, among textComparedParams.
// knownParams: values bound to parameters of decodedParams whose
// decodeMatch is not -2.
Translation translateOracle(std::string_view oracleText, const RoutineCatalog &catalog,
                            const ColumnsOf &columnsOf = {},
                            const std::vector<int> &numericParams = {},
                            const std::map<int, Value> &knownParams = {});

} // namespace orven::db::sqlite
