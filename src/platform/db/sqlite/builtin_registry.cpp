// The registry of built-in functions; see builtin_registry.h.
#include "platform/db/sqlite/builtin_registry.h"

namespace orven::db::sqlite {

namespace {

constexpr Builtin registry[] = {
    // numbers and number formats
    {"TO_NUMBER", "ora_to_number", 1, 3, true},
    {"TO_CHAR", "ora_to_char", 1, 3, true},
    {"TRUNC", "ora_trunc", 1, 2, true},
    {"ROUND", "ora_round", 1, 2, true},
    {"MOD", "ora_mod", 2, 2, true},
    {"FLOOR", "ora_floor", 1, 1, true},
    {"CEIL", "ora_ceil", 1, 1, true},
    {"SIGN", "ora_sign", 1, 1, true},
    {"POWER", "ora_power", 2, 2, true},
    {"ABS", "abs", 1, 1, true},
    {"REMAINDER", "ora_remainder", 2, 2, true},
    {"BITAND", "ora_bitand", 2, 2, true},
    {"NANVL", "ora_nanvl", 2, 2, true},
    // texts
    {"LPAD", "ora_lpad", 2, 3, true},
    {"RPAD", "ora_rpad", 2, 3, true},
    {"SUBSTR", "ora_substr", 2, 3, true},
    {"TRIM", "ora_trim", 1, 2, true},
    {"LTRIM", "ora_ltrim", 1, 2, true},
    {"RTRIM", "ora_rtrim", 1, 2, true},
    {"UPPER", "ora_upper", 1, 1, true},
    {"LOWER", "ora_lower", 1, 1, true},
    {"INITCAP", "ora_initcap", 1, 1, true},
    {"INSTR", "ora_instr", 2, 4, true},
    {"LENGTH", "ora_length", 1, 1, true},
    {"REPLACE", "ora_replace", 2, 3, true},
    {"TRANSLATE", "ora_translate", 3, 3, true},
    {"CONCAT", "ora_concat", 2, 2, true},
    {"CHR", "char", 1, 1, true},
    {"ASCII", "unicode", 1, 1, true},
    // dates and date formats
    {"TO_DATE", "ora_to_date", 1, 3, true},
    {"ADD_MONTHS", "ora_add_months", 2, 2, true},
    {"LAST_DAY", "ora_last_day", 1, 1, true},
    {"MONTHS_BETWEEN", "ora_months_between", 2, 2, true},
    {"NEXT_DAY", "ora_next_day", 2, 2, true},
    // nulls
    {"NVL", "coalesce", 2, 2, true},
    {"COALESCE", "coalesce", 2, 255, true},
    {"NULLIF", "nullif", 2, 2, true},
    // helpers the adapter emits
    {"", "ora_concat", 1, -1, true},
    {"", "ora_extract", 2, 2, true},
    {"", "ora_divisor", 1, 1, true},
    {"", "ora_number", 1, 1, true},
    {"", "ora_date", 1, 1, true},
    {"", "ora_sysdate", 0, 0, false},
    {"", "ora_user", 0, 0, false},
};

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

} // namespace orven::db::sqlite
