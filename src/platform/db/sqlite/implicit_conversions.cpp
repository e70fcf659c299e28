// Oracle's implicit conversions on the embedded engine; see implicit_conversions.h.
#include "platform/db/sqlite/implicit_conversions.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/builtins_numbers.h"
#include "platform/db/sqlite/stack_guard.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstdlib>

namespace orven::db::sqlite {

ExprPtr numericLiteral(ExprPtr number)
{
    auto cast = makeCall("CAST");
    cast->chain = NameChain{Name{"NUMERIC", false}};
    cast->args.push_back(std::move(number));
    return cast;
}

// A text literal as a number literal; ORA-01722 when it is none.
void toNumberLiteral(Expr &literal)
{
    int64_t integer = 0;
    double real = 0;
    bool isInteger = false;
    if (parseNumber(literal.text, integer, real, isInteger) != Parsed::Ok)
        throw DatabaseError(invalidNumberText);
    literal.kind = ExprKind::Number;
    literal.text = isInteger ? std::to_string(integer) : numberText(real);
    if (literal.text.front() == '.' || literal.text.rfind("-.", 0) == 0)
        literal.text.insert(literal.text.find('.'), "0");
}

bool isNumberLiteral(const Expr &e)
{
    return e.kind == ExprKind::Number ||
           (e.kind == ExprKind::Unary && e.text == "-" && e.args[0]->kind == ExprKind::Number);
}

// Two literals compare blank-padded on Oracle: 'a' = 'a '. The empty text
// is null (the translator makes it NULL), so '' = '' is unknown.
void blankPaddedLiterals(Expr &comparison)
{
    for (ExprPtr &side : comparison.args) {
        if (side->text.empty())
            continue;
        side->text = std::string(text::trimmedEnd(side->text, " "));
        if (side->text.empty())
            side->text = " ";
    }
}

// Oracle divides exactly; SQLite truncates integer / integer. Oracle refuses
// to divide by zero (ORA-01476); SQLite gives null.
void divideAsOracle(Expr &division, const Scope &scope)
{
    numberOperand(division.args[0], scope);
    numberOperand(division.args[1], scope);
    auto real = Expr::make(ExprKind::Binary, "*");
    real->args.push_back(std::move(division.args[0]));
    real->args.push_back(Expr::make(ExprKind::Number, "1.0"));
    division.args[0] = std::move(real);
    const Expr &divisor = *division.args[1];
    if (divisor.kind != ExprKind::Number || std::strtod(divisor.text.c_str(), nullptr) == 0) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(division.args[1]));
        division.args[1] = makeCall("ora_divisor", std::move(args));
    }
    division.valueType = int(ValueType::Number);
}

TextComparedParams::TextComparedParams(const std::vector<int> &boundToNumbers)
    : m_boundToNumbers(boundToNumbers)
{}

bool TextComparedParams::note(const Expr &param)
{
    if (param.kind != ExprKind::Param || param.text.size() < 2 || param.text[0] != '?')
        return false;
    const int number = std::atoi(param.text.c_str() + 1);
    if (std::find(m_noted.begin(), m_noted.end(), number) == m_noted.end())
        m_noted.push_back(number);
    return std::find(m_boundToNumbers.begin(), m_boundToNumbers.end(), number) !=
           m_boundToNumbers.end();
}

void compareAsOracle(Expr &comparison, const Scope &scope, TextComparedParams &params)
{
    ExprPtr &left = comparison.args[0];
    ExprPtr &right = comparison.args[1];
    for (int side = 0; side < 2; ++side) { // a text beside a parameter: see textComparedParams
        ExprPtr &param = side == 0 ? left : right;
        ExprPtr &text = side == 0 ? right : left;
        if (param->kind != ExprKind::Param || param->text.size() < 2 || param->text[0] != '?' ||
            typeOf(*text, scope) != ValueType::Text)
            continue;
        if (params.note(*param)) {
            std::vector<ExprPtr> args;
            args.push_back(std::move(text));
            text = makeCall("ora_to_number", std::move(args));
        }
        return;
    }
    for (int side = 0; side < 2; ++side) {
        ExprPtr &number = side == 0 ? left : right;
        ExprPtr &other = side == 0 ? right : left;
        if (!isNumberLiteral(*number))
            continue;
        if (other->kind == ExprKind::String) {
            toNumberLiteral(*other);
            return;
        }
        if (other->kind != ExprKind::Param && !isNumberLiteral(*other) &&
            typeOf(*other, scope) != ValueType::Number && typeOf(*other, scope) != ValueType::Date)
            number = numericLiteral(std::move(number));
        return;
    }
    for (int side = 0; side < 2; ++side) { // a text literal beside a number expression
        ExprPtr &text = side == 0 ? left : right;
        ExprPtr &other = side == 0 ? right : left;
        if (text->kind == ExprKind::String && typeOf(*other, scope) == ValueType::Number)
            toNumberLiteral(*text);
    }
}

// BETWEEN and an IN list are comparisons of their value with each bound or
// item: a text value beside a parameter bound to a number compares as a
// number, as it does beside "=".
void textBesideParams(Expr &rangeOrList, const Scope &scope, TextComparedParams &params)
{
    if (rangeOrList.args.empty() || typeOf(*rangeOrList.args[0], scope) != ValueType::Text)
        return;
    bool numeric = false;
    for (size_t i = 1; i < rangeOrList.args.size(); ++i)
        numeric = params.note(*rangeOrList.args[i]) || numeric;
    if (numeric) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(rangeOrList.args[0]));
        rangeOrList.args[0] = makeCall("ora_to_number", std::move(args));
    }
}

// The results of a CASE must be of one type on Oracle (ORA-00932): a number
// beside a text is refused. (Dates are left out: a column counts as a date
// by its name only.)
void checkCaseResults(const Expr &c, const Scope &scope)
{
    const size_t pairsEnd = c.args.size() - (c.hasElse ? 1 : 0);
    if (c.hasOperand) { // CASE x WHEN v: x and each v of one type too
        const ValueType subject = typeOf(*c.args[0], scope);
        for (size_t i = 1; i < pairsEnd; i += 2) {
            const ValueType value = typeOf(*c.args[i], scope);
            if (subject == ValueType::Text && value == ValueType::Number)
                throw DatabaseError("ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
            if (subject == ValueType::Number && value == ValueType::Text)
                throw DatabaseError("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR");
        }
    }
    std::vector<const Expr *> results;
    for (size_t i = (c.hasOperand ? 1 : 0) + 1; i < pairsEnd; i += 2)
        results.push_back(c.args[i].get());
    if (c.hasElse)
        results.push_back(c.args.back().get());
    ValueType first = ValueType::Unknown;
    for (const Expr *result : results) {
        const ValueType t = typeOf(*result, scope);
        if (t != ValueType::Number && t != ValueType::Text)
            continue;
        if (first == ValueType::Unknown)
            first = t;
        else if (t != first)
            throw DatabaseError(
                first == ValueType::Number
                    ? "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"
                    : "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
    }
}

// An operand of arithmetic: a text literal becomes a number (or ORA-01722),
// a text expression goes through TO_NUMBER. So does a column whose type is
// not known here (a computed column of a view): SQLite would count a text
// that is not a number as 0; TO_NUMBER passes numbers and nulls through.
void numberOperand(ExprPtr &operand, const Scope &scope)
{
    if (operand->kind == ExprKind::String) {
        toNumberLiteral(*operand);
        return;
    }
    const ValueType type = typeOf(*operand, scope);
    if (type == ValueType::Text ||
        (type == ValueType::Unknown && operand->kind == ExprKind::Column)) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(operand));
        operand = makeCall("ora_to_number", std::move(args));
    }
}

// Oracle's NUMBER is decimal: 0.1 + 0.2 = 0.3. The value of each sum,
// difference or product (where it leaves arithmetic: compared, returned,
// passed on) goes through ora_number, which rounds the double to the 15
// significant digits it stands for; inner steps keep the double's precision.
// A quotient is left as it is: Oracle's own 1/3 has 40 digits, of which the
// double is the nearer copy.
// A date moved by a number of days (d + 1/24) is put back on the whole
// second (ora_date); days between dates are left as SQLite computes them.
void decimalArithmetic(ExprPtr &e, const Scope &scope, bool insideArithmetic)
{
    checkStackDepth();
    const bool arithmetic = e->kind == ExprKind::Binary &&
                            (e->text == "+" || e->text == "-" || e->text == "*" || e->text == "/");
    const bool dates = arithmetic && (typeOf(*e->args[0], scope) == ValueType::Date ||
                                      typeOf(*e->args[1], scope) == ValueType::Date);
    for (ExprPtr &arg : e->args)
        if (arg)
            decimalArithmetic(arg, scope, arithmetic && !dates);
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            decimalArithmetic(p, scope, false);
        for (OrderItem &item : e->over->orderBy)
            decimalArithmetic(item.expr, scope, false);
    }
    if (dates && !insideArithmetic && typeOf(*e, scope) == ValueType::Date) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(e));
        e = makeCall("ora_date", std::move(args));
        return;
    }
    if (arithmetic && !dates && !insideArithmetic && e->text != "/") {
        std::vector<ExprPtr> args;
        args.push_back(std::move(e));
        e = makeCall("ora_number", std::move(args));
    }
}

} // namespace orven::db::sqlite
