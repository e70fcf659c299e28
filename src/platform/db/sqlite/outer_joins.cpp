// Oracle "(+)" joins to SQLite LEFT JOINs; the strategy is in outer_joins.h.
#include "platform/db/sqlite/outer_joins.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/names.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/stack_guard.h"

#include <set>
#include <string>

namespace orven::db::sqlite {

namespace {

// Appends the terms left to right, so A AND (B AND C) gives A, B, C. Parentheses are opened only
// when they directly enclose an AND; any other condition, an OR included, stays one term with its
// parentheses. A null condition adds nothing.
void splitInto(ExprPtr condition, std::vector<ExprPtr> &out)
{
    checkStackDepth();
    if (!condition)
        return;
    if (condition->kind == ExprKind::Binary && condition->text == "AND") {
        splitInto(std::move(condition->args[0]), out);
        splitInto(std::move(condition->args[1]), out);
    } else if (condition->kind == ExprKind::Paren && condition->args.size() == 1 &&
               condition->args[0]->kind == ExprKind::Binary && condition->args[0]->text == "AND") {
        splitInto(std::move(condition->args[0]), out);
    } else {
        out.push_back(std::move(condition));
    }
}

// Column references of one query level: subqueries belong to their own level.
template <typename Visit>
void forEachColumn(Expr &expr, Visit &&visit)
{
    checkStackDepth();
    if (expr.kind == ExprKind::Column)
        visit(expr);
    for (ExprPtr &arg : expr.args)
        if (arg)
            forEachColumn(*arg, visit);
    // The PARTITION BY and ORDER BY of a window are held outside args, so they need a walk of
    // their own.
    if (expr.over) {
        for (ExprPtr &e : expr.over->partitionBy)
            forEachColumn(*e, visit);
        for (OrderItem &item : expr.over->orderBy)
            forEachColumn(*item.expr, visit);
    }
}

// Calls visit(column, underOrOrIn) for each "(+)" column of a condition.
template <typename Visit>
void forEachMarked(Expr &expr, bool underOrOrIn, Visit &&visit)
{
    checkStackDepth();
    if (expr.kind == ExprKind::Column && expr.outerJoin)
        visit(expr, underOrOrIn);
    // The flag is sticky: once an OR or IN has been passed, everything beneath it is reported as
    // under it, however deep. For IN this covers both the tested expression and the list.
    const bool below = underOrOrIn || (expr.kind == ExprKind::Binary && expr.text == "OR") ||
                       expr.kind == ExprKind::In;
    for (ExprPtr &arg : expr.args)
        if (arg)
            forEachMarked(*arg, below, visit);
}

} // namespace

std::vector<ExprPtr> splitConjuncts(ExprPtr condition)
{
    std::vector<ExprPtr> out;
    splitInto(std::move(condition), out);
    return out;
}

// Builds a left-leaning tree that keeps the order of the terms: a, b, c become (a AND b) AND c. A
// single term comes back unwrapped.
ExprPtr joinConjuncts(std::vector<ExprPtr> conjuncts)
{
    ExprPtr result;
    for (ExprPtr &term : conjuncts) {
        if (!result) {
            result = std::move(term);
            continue;
        }
        auto node = Expr::make(ExprKind::Binary, "AND");
        node->args.push_back(std::move(result));
        node->args.push_back(std::move(term));
        result = std::move(node);
    }
    return result;
}

void rewriteOuterJoins(Select &select,
                       const std::function<int(std::string_view upperColumn)> &ownerOf)
{
    if (!select.where)
        return;
    bool ansiJoins = false;
    for (const FromItem &item : select.from)
        ansiJoins = ansiJoins || !item.join.empty();

    const size_t count = select.from.size();
    // An alias hides the table name: with "T A" in FROM only A answers. An item with neither alias
    // nor table name keeps an empty key.
    std::vector<std::string> keys(count); // alias, else the table's bare name
    for (size_t i = 0; i < count; ++i) {
        const FromItem &item = select.from[i];
        if (!item.alias.text.empty())
            keys[i] = nameKey(item.alias);
        else if (!item.table.empty())
            keys[i] = nameKey(item.table.back());
    }
    // The FROM item of a column: -1 when it belongs to none (an outer query's).
    auto indexOf = [&](const Expr &column) -> int {
        // The qualifier is the name just before the column, so a chain S.T.C looks for T and
        // ignores S.
        if (column.chain.size() >= 2) {
            const std::string qualifier = nameKey(column.chain[column.chain.size() - 2]);
            for (size_t i = 0; i < count; ++i)
                if (keys[i] == qualifier)
                    return int(i);
            return -1;
        }
        const int owner = ownerOf(nameKey(column.chain.back()));
        if (owner == -2)
            throw DatabaseError("ORA-00918: column ambiguously defined");
        return owner;
    };

    std::vector<ExprPtr> remaining;
    std::vector<std::vector<ExprPtr>> onTerms(count);
    // dependsOn[t] holds the FROM positions that must stand to the left of t, since its ON
    // condition names them.
    std::vector<std::set<int>> dependsOn(count);
    std::vector<bool> outer(count, false);

    for (ExprPtr &term : splitConjuncts(std::move(select.where))) {
        int target = -1;
        forEachMarked(*term, false, [&](Expr &column, bool underOrOrIn) {
            if (ansiJoins)
                throw DatabaseError(
                    "ORA-25156: old style outer join (+) cannot be used with ANSI joins");
            if (underOrOrIn)
                throw DatabaseError(
                    "ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
            // The mark is dropped here because the term goes on as an ordinary condition, in an ON
            // clause or back in WHERE.
            column.outerJoin = false;
            const int index = indexOf(column);
            if (index < 0)
                invalidIdentifier(column.chain);
            // Several marks in one term are fine while they name the same table: A.X(+) = A.Y(+)
            // passes, A.X(+) = B.Y(+) is refused.
            if (target >= 0 && index != target)
                throw DatabaseError(
                    "ORA-01468: a predicate may reference only one outer-joined table");
            target = index;
        });
        if (target < 0) { // no "(+)": an inner condition
            remaining.push_back(std::move(term));
            continue;
        }
        // Needs a second walk because the marked column may come last, as in A.ID = R.X(+): only
        // now is R known as the target, and A is recorded as its dependency. Columns of an
        // enclosing query (-1) impose no order.
        forEachColumn(*term, [&](Expr &column) {
            const int other = indexOf(column);
            if (other >= 0 && other != target)
                dependsOn[size_t(target)].insert(other);
        });
        outer[size_t(target)] = true;
        onTerms[size_t(target)].push_back(std::move(term));
    }

    bool anyOuter = false;
    for (bool b : outer)
        anyOuter = anyOuter || b;
    // FROM keeps its order, but WHERE was taken apart above and must be put together again.
    // Statements with ANSI joins that get this far end here, so the rebuilding below sees comma
    // joins only.
    if (!anyOuter) {
        select.where = joinConjuncts(std::move(remaining));
        return;
    }

    // Which tables each remaining condition joins, to hold back inner tables
    // reachable only through an outer one.
    std::vector<std::set<int>> links;
    for (ExprPtr &term : remaining) {
        std::set<int> tables;
        forEachColumn(*term, [&](Expr &column) {
            const int index = indexOf(column);
            if (index >= 0)
                tables.insert(index);
        });
        if (tables.size() >= 2)
            links.push_back(std::move(tables));
    }

    std::vector<int> order;
    std::vector<bool> placed(count, false);
    auto isReady = [&](int i) {
        for (int d : dependsOn[size_t(i)])
            if (!placed[size_t(d)])
                return false;
        return true;
    };
    // An inner table waits only while it is linked to an unplaced outer table and to no placed
    // table at all. One link to a placed table is enough to release it.
    auto isHeldBack = [&](int i) {
        bool waitsForOuter = false;
        for (const std::set<int> &tables : links) {
            if (!tables.count(i))
                continue;
            for (int other : tables) {
                if (other == i)
                    continue;
                if (placed[size_t(other)])
                    return false;
                if (outer[size_t(other)])
                    waitsForOuter = true;
            }
        }
        return waitsForOuter;
    };
    auto place = [&](int i) {
        placed[size_t(i)] = true;
        order.push_back(i);
    };

    // Each round places one table, and the scans run in order of preference. For FROM CP, A, R
    // with R.X(+) = A.ID and CP.ID = R.CP, CP is held back, so A comes first, then R is ready,
    // then CP is released: A, R, CP.
    while (order.size() < count) {
        int pick = -1;
        // An outer table is not considered for the first place here, as a LEFT JOIN needs
        // something to its left.
        if (!order.empty())
            for (size_t i = 0; i < count && pick < 0; ++i)
                if (outer[i] && !placed[i] && isReady(int(i)))
                    pick = int(i);
        for (size_t i = 0; i < count && pick < 0; ++i)
            if (!outer[i] && !placed[i] && !isHeldBack(int(i)))
                pick = int(i);
        // Takes an inner table even though it is held back, or the loop could stall: with R.X(+) =
        // A.ID and A.Y = R.Y, A waits for R while R depends on A.
        for (size_t i = 0; i < count && pick < 0; ++i)
            if (!outer[i] && !placed[i])
                pick = int(i);
        for (size_t i = 0; i < count && pick < 0; ++i)
            if (!placed[i] && isReady(int(i)))
                pick = int(i); // an outer table joined to constants only
        // For example A.X(+) = B.X together with B.Y(+) = A.Y: each depends on the other and
        // neither becomes ready.
        if (pick < 0)          // only outer tables left, each waiting for another
            throw DatabaseError("ORA-01416: two tables cannot be outer-joined to each other");
        place(pick);
    }

    std::vector<FromItem> rebuilt;
    rebuilt.reserve(count);
    for (size_t position = 0; position < count; ++position) {
        const size_t i = size_t(order[position]);
        FromItem item = std::move(select.from[i]);
        // An outer table reaches position 0 only when FROM has no inner table; T.X(+) = 5 on T
        // alone then becomes a plain WHERE filter.
        if (outer[i] && position > 0) {
            item.join = "LEFT JOIN";
            item.on = joinConjuncts(std::move(onTerms[i]));
        } else {
            item.join.clear();
            for (ExprPtr &term : onTerms[i]) // nothing to its left: the condition filters
                remaining.push_back(std::move(term));
        }
        rebuilt.push_back(std::move(item));
    }
    select.from = std::move(rebuilt);
    // WHERE is joined last because the loop above may still have added terms to remaining. It
    // becomes null when every condition moved into an ON clause.
    select.where = joinConjuncts(std::move(remaining));
}

} // namespace orven::db::sqlite
