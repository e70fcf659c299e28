// The registry of built-in functions; see builtin_registry.h.
#include "platform/db/sqlite/builtin_registry.h"

#include "platform/db/sqlite/oracle_builtins.h"

namespace orven::db::sqlite {

namespace {

constexpr Builtin ours(std::string_view oracleName, std::string_view sqliteName, int minArgs,
                       int maxArgs, Result result, ScalarCallback fn,
                       Purity purity = Purity::Deterministic)
{
    return {oracleName, sqliteName, minArgs, maxArgs, Kind::Scalar, result, purity, {fn}};
}

// One of SQLite's own functions, under the name it prints.
constexpr Builtin sqlites(std::string_view oracleName, std::string_view sqliteName, int minArgs,
                          int maxArgs, Kind kind, Result result)
{
    return {oracleName, sqliteName, minArgs, maxArgs, kind, result, Purity::Deterministic, {}};
}

constexpr Builtin ourAggregate(std::string_view oracleName, std::string_view sqliteName,
                               Result result, Callbacks callbacks)
{
    return {oracleName, sqliteName, 1, 1, Kind::Aggregate, result, Purity::Deterministic,
            callbacks};
}

using enum Result;

constexpr Builtin registry[] = {
    // numbers and number formats
    ours("TO_NUMBER", "ora_to_number", 1, 3, Number, toNumberFn),
    ours("TO_CHAR", "ora_to_char", 1, 3, Text, toCharFn),
    ours("TRUNC", "ora_trunc", 1, 2, DateOrNumber, truncFn),
    ours("ROUND", "ora_round", 1, 2, DateOrNumber, roundFn),
    ours("MOD", "ora_mod", 2, 2, Number, modFn),
    ours("FLOOR", "ora_floor", 1, 1, Number, floorFn),
    ours("CEIL", "ora_ceil", 1, 1, Number, ceilFn),
    ours("SIGN", "ora_sign", 1, 1, Number, signFn),
    ours("POWER", "ora_power", 2, 2, Number, powerFn),
    sqlites("ABS", "abs", 1, 1, Kind::Scalar, Number),
    ours("REMAINDER", "ora_remainder", 2, 2, Number, remainderFn),
    ours("BITAND", "ora_bitand", 2, 2, Number, bitAndFn),
    ours("NANVL", "ora_nanvl", 2, 2, Number, nanvlFn),
    // SQLite's scalar min and max are null when any argument is, as on Oracle.
    sqlites("LEAST", "min", 1, 255, Kind::Scalar, FirstKnown),
    sqlites("GREATEST", "max", 1, 255, Kind::Scalar, FirstKnown),
    // texts
    ours("LPAD", "ora_lpad", 2, 3, Text, lpadFn),
    ours("RPAD", "ora_rpad", 2, 3, Text, rpadFn),
    ours("SUBSTR", "ora_substr", 2, 3, Text, substrFn),
    ours("TRIM", "ora_trim", 1, 2, Text, trimFn),
    ours("LTRIM", "ora_ltrim", 1, 2, Text, ltrimFn),
    ours("RTRIM", "ora_rtrim", 1, 2, Text, rtrimFn),
    ours("UPPER", "ora_upper", 1, 1, Text, upperFn),
    ours("LOWER", "ora_lower", 1, 1, Text, lowerFn),
    ours("INITCAP", "ora_initcap", 1, 1, Text, initcapFn),
    ours("INSTR", "ora_instr", 2, 4, Number, instrFn),
    ours("LENGTH", "ora_length", 1, 1, Number, lengthFn),
    ours("REPLACE", "ora_replace", 2, 3, Text, replaceFn),
    ours("TRANSLATE", "ora_translate", 3, 3, Text, translateFn),
    ours("CONCAT", "ora_concat", 2, 2, Text, concatFn),
    sqlites("CHR", "char", 1, 1, Kind::Scalar, Text),
    sqlites("ASCII", "unicode", 1, 1, Kind::Scalar, Number),
    // dates and date formats
    ours("TO_DATE", "ora_to_date", 1, 3, Date, toDateFn),
    ours("ADD_MONTHS", "ora_add_months", 2, 2, Date, addMonthsFn),
    ours("LAST_DAY", "ora_last_day", 1, 1, Date, lastDayFn),
    ours("MONTHS_BETWEEN", "ora_months_between", 2, 2, Number, monthsBetweenFn),
    ours("NEXT_DAY", "ora_next_day", 2, 2, Date, nextDayFn),
    // EXTRACT(field FROM d): the translator passes the field first, as a text.
    ours("EXTRACT", "ora_extract", 2, 2, Number, extractFn),
    // nulls
    sqlites("NVL", "coalesce", 2, 2, Kind::Scalar, FirstKnown),
    sqlites("COALESCE", "coalesce", 2, 255, Kind::Scalar, FirstKnown),
    sqlites("NULLIF", "nullif", 2, 2, Kind::Scalar, FirstArgument),
    // aggregates; ora_sum adds up exact decimals
    sqlites("COUNT", "COUNT", 1, 1, Kind::Aggregate, Number),
    ourAggregate("SUM", "ora_sum", Number,
                 {decimalSumAdd, decimalSumValue, decimalSumValue, decimalSumRemove}),
    sqlites("AVG", "AVG", 1, 1, Kind::Aggregate, Number),
    sqlites("MIN", "MIN", 1, 1, Kind::Aggregate, FirstKnown),
    sqlites("MAX", "MAX", 1, 1, Kind::Aggregate, FirstKnown),
    // analytic functions
    sqlites("ROW_NUMBER", "row_number", 0, 0, Kind::Window, Number),
    sqlites("RANK", "rank", 0, 0, Kind::Window, Number),
    sqlites("DENSE_RANK", "dense_rank", 0, 0, Kind::Window, Number),
    sqlites("LAG", "lag", 1, 3, Kind::Window, FirstKnown),
    sqlites("LEAD", "lead", 1, 3, Kind::Window, FirstKnown),
    sqlites("FIRST_VALUE", "first_value", 1, 1, Kind::Window, FirstKnown),
    sqlites("LAST_VALUE", "last_value", 1, 1, Kind::Window, FirstKnown),
    // helpers the adapter emits
    ours("", "ora_concat", 1, -1, Text, concatFn), // "||"
    ours("", "ora_divisor", 1, 1, Number, divisorFn),
    ours("", "ora_number", 1, 1, FirstKnown, decimalFn),
    ours("", "ora_date", 1, 1, Date, wholeSecondsFn),
    ours("", "ora_sysdate", 0, 0, Date, sysdateFn, Purity::ReadsSession),
    ours("", "ora_user", 0, 0, Text, userFn, Purity::ReadsSession),
    ourAggregate("", "ora_single_value", FirstKnown, {singleValueStep, singleValueFinal}),
    ours("", "ora_set_role", 2, 2, Text, setRoleFn, Purity::ChangesSession),
};

// Ours and only ours carry callbacks, and rows that share an emitted name
// agree on what it is.
constexpr bool rowsAgree()
{
    for (const Builtin &b : registry) {
        if (b.sqliteName.starts_with("ora_") != (b.callbacks.scalar != nullptr))
            return false;
        for (const Builtin &other : registry)
            if (other.sqliteName == b.sqliteName &&
                (other.kind != b.kind || other.result != b.result))
                return false;
    }
    return true;
}
static_assert(rowsAgree());

} // namespace

std::span<const Builtin> builtinFunctions() { return registry; }

const Builtin *findBuiltin(std::string_view upperOracleName)
{
    if (upperOracleName.empty())
        return nullptr;
    for (const Builtin &b : registry)
        if (b.oracleName == upperOracleName)
            return &b;
    return nullptr;
}

const Builtin *emittedBuiltin(std::string_view sqliteName)
{
    for (const Builtin &b : registry)
        if (b.sqliteName == sqliteName)
            return &b;
    return nullptr;
}

} // namespace orven::db::sqlite
