// Types of expressions and result columns; see typing.h.
#include "platform/db/sqlite/typing.h"

#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/stack_guard.h"

namespace orven::db::sqlite {

std::string nameKey(const Name &name) { return name.quoted ? name.text : toUpper(name.text); }

ValueType declaredValueType(std::string_view declared)
{
    const std::string type = toUpper(declared);
    auto has = [&](const char *part) { return type.find(part) != std::string::npos; };
    if (has("DATE") || has("TIME"))
        return ValueType::Date;
    if (has("CHAR") || has("TEXT") || has("CLOB"))
        return ValueType::Text;
    if (has("INT") || has("NUM") || has("REAL") || has("FLOA") || has("DOUB") || has("DEC"))
        return ValueType::Number;
    return ValueType::Unknown;
}

bool looksLikeDateColumn(std::string_view upperName)
{
    auto startsWith = [&](std::string_view p) { return upperName.substr(0, p.size()) == p; };
    auto endsWith = [&](std::string_view s) {
        return upperName.size() >= s.size() && upperName.substr(upperName.size() - s.size()) == s;
    };
    return upperName == "DATA" || startsWith("DATA_") || startsWith("DT_") || endsWith("_DATA");
}

const ColumnShape *resolveColumn(const Expr &column, const Scope &scope)
{
    const std::string name = nameKey(column.chain.back());
    const std::string qualifier
        = column.chain.size() >= 2 ? nameKey(column.chain[column.chain.size() - 2]) : "";
    for (const Source &source : scope) {
        if (!qualifier.empty() && source.alias != qualifier)
            continue;
        if (source.isTable && !source.typed)
            continue;
        for (const ColumnShape &shape : source.shape.columns)
            if (shape.name == name)
                return &shape;
    }
    return nullptr;
}

ValueType typeOf(const Expr &e, const Scope &scope)
{
    checkStackDepth();
    auto firstKnown = [&](size_t from, size_t step, size_t end) {
        for (size_t i = from; i < end && i < e.args.size(); i += step)
            if (ValueType t = typeOf(*e.args[i], scope); t != ValueType::Unknown)
                return t;
        return ValueType::Unknown;
    };
    switch (e.kind) {
    case ExprKind::String:
        return ValueType::Text;
    case ExprKind::Number:
        return ValueType::Number;
    case ExprKind::Column: {
        if (const ColumnShape *inner = resolveColumn(e, scope))
            return inner->type;
        return looksLikeDateColumn(toUpper(e.chain.back().text)) ? ValueType::Date
                                                                 : ValueType::Unknown;
    }
    case ExprKind::Paren:
        return e.args.size() == 1 ? typeOf(*e.args[0], scope) : ValueType::Unknown;
    case ExprKind::Subquery:
        return ValueType(e.valueType);
    case ExprKind::Case: {
        const size_t start = e.hasOperand ? 2 : 1;
        ValueType t = firstKnown(start, 2, e.args.size() - (e.hasElse ? 1 : 0));
        if (t == ValueType::Unknown && e.hasElse)
            t = typeOf(*e.args.back(), scope);
        return t;
    }
    case ExprKind::Unary:
        return e.text == "NOT" ? ValueType::Number : typeOf(*e.args[0], scope);
    case ExprKind::Binary: {
        if (e.valueType)   // remembered by the translator (long chains)
            return ValueType(e.valueType);
        if (e.text != "+" && e.text != "-")
            return ValueType::Number;   // arithmetic and truth values
        const ValueType left = typeOf(*e.args[0], scope);
        const ValueType right = typeOf(*e.args[1], scope);
        if (e.text == "+")
            return (left == ValueType::Date) != (right == ValueType::Date) ? ValueType::Date
                                                                           : ValueType::Number;
        if (left != ValueType::Date)
            return ValueType::Number;
        if (right == ValueType::Date)
            return ValueType::Number;   // days between two dates
        if (right == ValueType::Number || e.args[1]->kind == ExprKind::Param)
            return ValueType::Date;
        return ValueType::Unknown;
    }
    case ExprKind::Call: {
        const std::string &f = e.text;
        if (f == "ora_sysdate" || f == "ora_date" || f == "ora_to_date" || f == "ora_add_months"
            || f == "ora_last_day" || f == "ora_next_day")
            return ValueType::Date;
        if (f == "ora_trunc" || f == "ora_round") {
            if (e.args.size() >= 2 && e.args[1]->kind == ExprKind::String)
                return ValueType::Date;
            const ValueType t = typeOf(*e.args[0], scope);
            return e.args.size() == 1 && (t == ValueType::Date || t == ValueType::Unknown)
                ? t
                : ValueType::Number;
        }
        if (f == "coalesce" || f == "min" || f == "max" || f == "MIN" || f == "MAX" || f == "lag"
            || f == "lead" || f == "first_value" || f == "last_value")
            return firstKnown(0, 1, e.args.size());
        if (f == "nullif" || f == "CAST")
            return f == "CAST"
                ? (e.chain.back().text == "REAL" ? ValueType::Date : ValueType::Unknown)
                : typeOf(*e.args[0], scope);
        if (f == "ora_single_value" || f == "ora_number")
            return firstKnown(0, 1, e.args.size());
        if (f == "ora_to_number" || f == "ora_divisor" || f == "ora_months_between"
            || f == "ora_sum" || f == "ora_extract" || f == "COUNT" || f == "SUM" || f == "AVG"
            || f == "abs" || f == "ora_length" || f == "ora_instr" || f == "ora_mod"
            || f == "ora_floor" || f == "ora_ceil" || f == "ora_sign" || f == "ora_power"
            || f == "ora_remainder" || f == "ora_bitand" || f == "ora_nanvl"
            || f == "unicode" || f == "row_number" || f == "rank" || f == "dense_rank")
            return ValueType::Number;
        if (f.rfind("ora_", 0) == 0 || f == "char")
            return ValueType::Text;
        return ValueType::Unknown;
    }
    default:
        return ValueType::Unknown;
    }
}

} // namespace orven::db::sqlite
