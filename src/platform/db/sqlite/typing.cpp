// Types of expressions and result columns; see typing.h.
#include "platform/db/sqlite/typing.h"

#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/stack_guard.h"

namespace orven::db::sqlite {

ValueType declaredValueType(std::string_view declared)
{
    const std::string type = text::upperAscii(declared);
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
    const std::string qualifier =
        column.chain.size() >= 2 ? nameKey(column.chain[column.chain.size() - 2]) : "";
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
    case ExprKind::String: return ValueType::Text;
    case ExprKind::Number: return ValueType::Number;
    case ExprKind::Column: {
        if (const ColumnShape *inner = resolveColumn(e, scope))
            return inner->type;
        return looksLikeDateColumn(text::upperAscii(e.chain.back().text)) ? ValueType::Date
                                                                          : ValueType::Unknown;
    }
    case ExprKind::Paren:
        return e.args.size() == 1 ? typeOf(*e.args[0], scope) : ValueType::Unknown;
    case ExprKind::Subquery: return ValueType(e.valueType);
    case ExprKind::Case: {
        const size_t start = e.hasOperand ? 2 : 1;
        ValueType t = firstKnown(start, 2, e.args.size() - (e.hasElse ? 1 : 0));
        if (t == ValueType::Unknown && e.hasElse)
            t = typeOf(*e.args.back(), scope);
        return t;
    }
    case ExprKind::Unary: return e.text == "NOT" ? ValueType::Number : typeOf(*e.args[0], scope);
    case ExprKind::Binary: {
        if (e.valueType) // remembered by the translator (long chains)
            return ValueType(e.valueType);
        if (e.text != "+" && e.text != "-")
            return ValueType::Number; // arithmetic and truth values
        const ValueType left = typeOf(*e.args[0], scope);
        const ValueType right = typeOf(*e.args[1], scope);
        if (e.text == "+")
            return (left == ValueType::Date) != (right == ValueType::Date) ? ValueType::Date
                                                                           : ValueType::Number;
        if (left != ValueType::Date)
            return ValueType::Number;
        if (right == ValueType::Date)
            return ValueType::Number; // days between two dates
        if (right == ValueType::Number || e.args[1]->kind == ExprKind::Param)
            return ValueType::Date;
        return ValueType::Unknown;
    }
    case ExprKind::Call: {
        if (e.text == "CAST") // CAST(x AS REAL) holds a date (see the call rewriting)
            return e.chain.back().text == "REAL" ? ValueType::Date : ValueType::Unknown;
        const Builtin *builtin = emittedBuiltin(e.text);
        if (!builtin)
            return ValueType::Unknown;
        switch (builtin->result) {
        case Result::Number: return ValueType::Number;
        case Result::Text: return ValueType::Text;
        case Result::Date: return ValueType::Date;
        case Result::FirstKnown: return firstKnown(0, 1, e.args.size());
        case Result::FirstArgument:
            return e.args.empty() ? ValueType::Unknown : typeOf(*e.args[0], scope);
        case Result::DateOrNumber: {
            if (e.args.size() >= 2 && e.args[1]->kind == ExprKind::String)
                return ValueType::Date;
            const ValueType t = e.args.empty() ? ValueType::Unknown : typeOf(*e.args[0], scope);
            return e.args.size() == 1 && (t == ValueType::Date || t == ValueType::Unknown)
                       ? t
                       : ValueType::Number;
        }
        }
        return ValueType::Unknown;
    }
    default: return ValueType::Unknown;
    }
}

} // namespace orven::db::sqlite
