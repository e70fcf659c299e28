// Refusals of invalid statements; see level_checks.h.
#include "platform/db/sqlite/level_checks.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/ast_clone.h"
#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/db/sqlite/stack_guard.h"

#include <cstdlib>
#include <set>
#include <string>

namespace orven::db::sqlite {

// Refuses statements that Oracle rejects, by throwing DatabaseError with the Oracle code, and
// leaves the checked trees unchanged. The grouping checks rest on one recursive test of whether an
// expression is built from grouped values, aggregates and constants; grouped expressions are
// recognised by comparing their printed text. The compound and ORDER BY checks work on the column
// shapes of queries and hold back where a shape is incomplete.
bool isAggregate(const Expr &e)
{
    if (e.kind != ExprKind::Call || e.over)
        return false;
    // Before the call rewriting a call has only its written name.
    const Builtin *builtin = !e.text.empty()       ? emittedBuiltin(e.text)
                             : e.chain.size() == 1 ? findBuiltin(upperAscii(e.chain[0].text))
                                                   : nullptr;
    return builtin && builtin->kind == Kind::Aggregate;
}

namespace {

struct Grouping {
    std::set<std::string> expressions; // printed GROUP BY expressions
    std::set<std::string> columns;     // upper-case names of grouped columns
    bool grouped = false;              // GROUP BY present (else one group)
};

std::string columnName(const Expr &column) { return upperAscii(column.chain.back().text); }

void dropQualifiers(Expr &e)
{
    checkStackDepth();
    if (e.kind == ExprKind::Column && e.chain.size() > 1)
        e.chain.erase(e.chain.begin(), e.chain.end() - 1);
    for (ExprPtr &arg : e.args)
        if (arg)
            dropQualifiers(*arg);
}

// An expression as GROUP BY matches it: columns by their bare names
// (TO_NUMBER(TM.CODIGO) is grouped by TO_NUMBER(CODIGO)).
std::string groupKey(const Expr &e)
{
    // Works on a copy, since dropping the qualifiers would otherwise change the statement that is
    // still to be run.
    ExprPtr copy = cloneExpr(e);
    dropQualifiers(*copy);
    return printExpr(*copy);
}

// True when e holds only grouped values, aggregates and constants.
bool isGroupValue(const Expr &e, const Grouping &g)
{
    checkStackDepth();
    // Stops at an aggregate without looking at its arguments: SUM(PRICE) is a group value even
    // when PRICE is not grouped.
    if (isAggregate(e))
        return true;
    switch (e.kind) {
    case ExprKind::Column: // grouped under its qualified or its bare name
        return g.expressions.count(groupKey(e)) > 0 || g.columns.count(columnName(e)) > 0;
    case ExprKind::Star: return false;
    case ExprKind::Subquery:
    case ExprKind::Exists:
    case ExprKind::Raw: return true;
    default: break;
    }
    // Tried before the arguments, so that with GROUP BY A + B the expression (A + B) * 2 passes
    // although neither A nor B is grouped alone. The test for an empty set saves copying and
    // printing every node when there is no GROUP BY.
    if (!g.expressions.empty() && g.expressions.count(groupKey(e)))
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && !isGroupValue(*arg, g))
            return false;
    if (e.over) {
        for (const ExprPtr &p : e.over->partitionBy)
            if (!isGroupValue(*p, g))
                return false;
        for (const OrderItem &item : e.over->orderBy)
            if (!isGroupValue(*item.expr, g))
                return false;
    }
    return true;
}

} // namespace

// A window call is not itself an aggregate, but one inside its arguments or its PARTITION BY still
// counts.
bool containsAggregate(const Expr &e)
{
    checkStackDepth();
    if (isAggregate(e))
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && containsAggregate(*arg))
            return true;
    if (e.over)
        for (const ExprPtr &p : e.over->partitionBy)
            if (containsAggregate(*p))
                return true;
    return false;
}

void checkNoAggregate(const Expr &e)
{
    if (containsAggregate(e))
        throw DatabaseError("ORA-00934: group function is not allowed here");
}

// True for MAX(SUM(X)), false for SUM(X) + MAX(Y), where the aggregates stand side by side.
bool nestsAggregates(const Expr &e)
{
    if (isAggregate(e)) {
        for (const ExprPtr &arg : e.args)
            if (arg && containsAggregate(*arg))
                return true;
        return false;
    }
    for (const ExprPtr &arg : e.args)
        if (arg && nestsAggregates(*arg))
            return true;
    return false;
}

void checkGrouping(const Select &select)
{
    bool nested = select.having && nestsAggregates(*select.having);
    for (const SelectItem &item : select.items)
        nested = nested || nestsAggregates(*item.expr);
    // Both refusals concern nested aggregates; the missing GROUP BY is tested first because it has
    // its own Oracle code.
    if (nested && select.groupBy.empty())
        throw DatabaseError("ORA-00978: nested group function without GROUP BY");
    if (nested)
        throw DatabaseError("ORA-03001: unimplemented feature: nested aggregate functions");
    // HAVING alone makes the level a grouped one, even when no aggregate is written.
    bool aggregates = select.having != nullptr;
    for (const SelectItem &item : select.items)
        aggregates = aggregates || containsAggregate(*item.expr);
    if (select.groupBy.empty() && !aggregates)
        return;
    Grouping g;
    g.grouped = !select.groupBy.empty();
    for (const ExprPtr &e : select.groupBy) {
        // Runs before the expression is recorded, so an aggregate can never become a grouping key.
        checkNoAggregate(*e);
        g.expressions.insert(groupKey(*e));
        if (e->kind == ExprKind::Column)
            g.columns.insert(columnName(*e));
    }
    auto refuse = [&] {
        throw DatabaseError(g.grouped ? "ORA-00979: not a GROUP BY expression"
                                      : "ORA-00937: not a single-group group function");
    };
    for (const SelectItem &item : select.items) {
        const Expr &e = *item.expr;
        // Without GROUP BY both sets are empty, so any bare column fails here: SELECT CODE,
        // COUNT(*) ends in ORA-00937, while SELECT 1, COUNT(*) passes.
        if (!isGroupValue(e, g))
            refuse();
    }
    if (select.having && !isGroupValue(*select.having, g))
        refuse();
}

void checkCompound(const std::vector<QueryShape> &branches)
{
    // Needs at least one branch; each later branch is compared with the first, not with its
    // neighbour.
    const QueryShape &first = branches.front();
    for (size_t b = 1; b < branches.size(); ++b) {
        const QueryShape &other = branches[b];
        if (first.complete && other.complete && first.columns.size() != other.columns.size())
            throw DatabaseError("ORA-01789: query block has incorrect number of result columns");
        // Bounded by both sizes, because the counts may still differ when a shape is incomplete.
        for (size_t c = 0; c < first.columns.size() && c < other.columns.size(); ++c) {
            const ValueType a = first.columns[c].type;
            const ValueType z = other.columns[c].type;
            // Only a number against a text is refused; other pairs pass, including those with an
            // unknown type.
            if ((a == ValueType::Number && z == ValueType::Text) ||
                (a == ValueType::Text && z == ValueType::Number))
                throw DatabaseError(
                    "ORA-01790: expression must have same datatype as corresponding expression");
        }
    }
}

void checkOrderPositions(const std::vector<OrderItem> &orderBy, const QueryShape &shape)
{
    for (const OrderItem &item : orderBy) {
        // Only a whole-number literal is read as a position; an expression or 1.5 is skipped.
        if (item.expr->kind != ExprKind::Number ||
            item.expr->text.find_first_of(".eE") != std::string::npos)
            continue;
        const long position = std::atol(item.expr->text.c_str());
        // With two known columns, positions 1 and 2 pass and 3 is refused; if the shape is
        // incomplete, only the lower bound can be checked.
        if (position < 1 || (shape.complete && size_t(position) > shape.columns.size()))
            throw DatabaseError(
                "ORA-01785: ORDER BY item must be the number of a SELECT-list item");
    }
}

void checkInList(const Expr &in)
{
    // The first argument is the tested value, so 1001 arguments mean 1000 list items, the most
    // that is allowed.
    if (!in.query && in.args.size() > 1001)
        throw DatabaseError("ORA-01795: maximum number of expressions in a list is 1000");
}

} // namespace orven::db::sqlite
