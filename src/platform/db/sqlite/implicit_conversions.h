// Oracle's implicit conversions on the embedded engine.
//
// Oracle compares a text with a number as numbers and refuses text that is
// not a number (ORA-01722); SQLite compares a TEXT column with a number as
// texts ('010' = 10 is false). A number literal beside anything not known to
// be a number becomes CAST(n AS NUMERIC), whose numeric affinity makes SQLite
// read the other side as a number too (an index on a number column still
// serves). A text literal beside a number is converted here. Arithmetic
// takes numbers (a text operand goes through TO_NUMBER) and gives Oracle's
// decimal results.
//
// Each function works on an expression whose operands are rewritten already.
#pragma once

#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/typing.h"

#include <vector>

namespace orven::db::sqlite {

// The parameters compared directly with a text (Translation::textComparedParams)
// and which of them this translation has bound to numbers.
class TextComparedParams {
public:
    explicit TextComparedParams(const std::vector<int> &boundToNumbers);
    // Notes a parameter ("?N") compared with a text; true when it is bound
    // to a number, so that the text compares as a number.
    bool note(const Expr &param);
    const std::vector<int> &noted() const { return m_noted; }

private:
    const std::vector<int> &m_boundToNumbers;
    std::vector<int> m_noted;
};

ExprPtr numericLiteral(ExprPtr number); // CAST(n AS NUMERIC)
// A text literal as a number literal; ORA-01722 when it is none.
void toNumberLiteral(Expr &literal);
bool isNumberLiteral(const Expr &e); // 5, -5

// = <> < > <= >= between two text literals
void blankPaddedLiterals(Expr &comparison);
void divideAsOracle(Expr &division, const Scope &scope);
void compareAsOracle(Expr &comparison, const Scope &scope, TextComparedParams &params);
// BETWEEN and an IN list of values.
void textBesideParams(Expr &rangeOrList, const Scope &scope, TextComparedParams &params);
// An operand of arithmetic or of a sign.
void numberOperand(ExprPtr &operand, const Scope &scope);
// The results of a CASE must be of one type (ORA-00932).
void checkCaseResults(const Expr &c, const Scope &scope);
// Decimal results of arithmetic, for a whole expression once rewritten.
void decimalArithmetic(ExprPtr &e, const Scope &scope, bool insideArithmetic = false);

} // namespace orven::db::sqlite
