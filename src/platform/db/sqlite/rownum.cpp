// The ROWNUM rewrite of a query level; see rownum.h.
#include "platform/db/sqlite/rownum.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/clause_walk.h"
#include "platform/db/sqlite/level_checks.h"
#include "platform/db/sqlite/names.h"
#include "platform/db/sqlite/outer_joins.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/db/sqlite/stack_guard.h"
#include "platform/text/text.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace orven::db::sqlite {

namespace {

bool isRownum(const Expr &e)
{
    return e.kind == ExprKind::Column && e.chain.size() == 1 && !e.chain[0].quoted &&
           sameName(e.chain[0].text, "ROWNUM");
}

// ROWNUM anywhere in an expression of this level (subqueries have their own).
bool mentionsRownum(const Expr &e)
{
    checkStackDepth();
    if (isRownum(e))
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && mentionsRownum(*arg))
            return true;
    return false;
}

[[noreturn]] void rownumNotOffered(const char *where)
{
    throw DatabaseError(std::string("ORA-03001: unimplemented feature: ROWNUM ") + where);
}

// The LIMIT of one "ROWNUM op bound" condition; "-1" keeps every row.
std::string rownumLimit(Expr &term)
{
    if (term.kind != ExprKind::Binary || term.args.size() != 2)
        rownumNotOffered("in a condition other than a comparison with a value");
    std::string op = term.text;
    Expr *rownum = term.args[0].get();
    Expr *bound = term.args[1].get();
    if (isRownum(*bound)) { // n >= ROWNUM
        std::swap(rownum, bound);
        op = op == ">=" ? "<=" : op == ">" ? "<" : op == "<=" ? ">=" : op == "<" ? ">" : op;
    }
    const bool negative = bound->kind == ExprKind::Unary && bound->text == "-" &&
                          bound->args[0]->kind == ExprKind::Number;
    const bool literal = bound->kind == ExprKind::Number || negative;
    if (!isRownum(*rownum) || !(literal || bound->kind == ExprKind::Param))
        rownumNotOffered("compared with anything but a number or a parameter");
    if (literal) { // the LIMIT worked out here
        const Expr &number = negative ? *bound->args[0] : *bound;
        const double n = (negative ? -1 : 1) * std::strtod(number.text.c_str(), nullptr);
        long long rows = -1;
        if (op == "<=")
            rows = (long long)std::floor(n);
        else if (op == "<")
            rows = (long long)std::ceil(n) - 1;
        else if (op == "=")
            rows = n == 1 ? 1 : 0;
        else if (op == ">")
            rows = n < 1 ? -1 : 0;
        else if (op == ">=")
            rows = n <= 1 ? -1 : 0;
        else // <>: the rows before the n-th, or every row when no row can be the n-th
            rows = n >= 1 && n == std::floor(n) ? (long long)n - 1 : -1;
        return std::to_string(rows < -1 ? 0 : (op == "<=" || op == "<") && rows < 0 ? 0 : rows);
    }
    const std::string n = printExpr(*bound);
    if (op == "<=")
        return "max(0, ora_floor(" + n + "))";
    if (op == "<")
        return "max(0, ora_ceil(" + n + ") - 1)";
    if (op == "=")
        return "CASE WHEN " + n + " = 1 THEN 1 ELSE 0 END";
    if (op == ">")
        return "CASE WHEN " + n + " < 1 THEN -1 ELSE 0 END";
    if (op == ">=")
        return "CASE WHEN " + n + " <= 1 THEN -1 ELSE 0 END";
    return "CASE WHEN " + n + " >= 1 AND " + n + " = ora_floor(" + n + ") THEN " + n +
           " - 1 WHEN " + n + " IS NULL THEN 0 ELSE -1 END";
}

// The LIMIT of a subquery that numbers rows. "OFFSET 0" keeps SQLite from
// merging it into the level around it, which would take the first rows of
// that level's ORDER BY instead.
std::string limitedRows(const std::string &limit) { return limit + " OFFSET 0"; }

// Takes the ROWNUM conditions out of WHERE; their LIMIT, empty when none.
std::string takeRownumLimit(Select &s)
{
    if (!s.where || !mentionsRownum(*s.where))
        return {};
    std::string limit;
    std::vector<ExprPtr> kept;
    for (ExprPtr &term : splitConjuncts(std::move(s.where))) {
        if (!mentionsRownum(*term)) {
            kept.push_back(std::move(term));
            continue;
        }
        const std::string one = rownumLimit(*term);
        limit = limit.empty()
                    ? one
                    : "CASE WHEN (" + limit + ") < 0 THEN (" + one + ") WHEN (" + one +
                          ") < 0 THEN (" + limit + ") ELSE min((" + limit + "), (" + one + ")) END";
    }
    s.where = joinConjuncts(std::move(kept));
    return limit;
}

bool hasSubquery(const Expr &e)
{
    checkStackDepth();
    if (e.query)
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && hasSubquery(*arg))
            return true;
    if (e.over) {
        for (const ExprPtr &p : e.over->partitionBy)
            if (hasSubquery(*p))
                return true;
        for (const OrderItem &item : e.over->orderBy)
            if (hasSubquery(*item.expr))
                return true;
    }
    return false;
}

std::string columnKey(const Expr &column)
{
    std::string key;
    for (const Name &name : column.chain)
        key += (key.empty() ? "" : ".") +
               (name.quoted ? '"' + name.text + '"' : text::upperAscii(name.text));
    return key;
}

// Moves each column of e (of this level: e holds no subquery) into the
// select list of rows, under a name of its own, and reads it from there.
void takeColumns(ExprPtr &e, Select &rows, std::map<std::string, std::string> &names)
{
    checkStackDepth();
    if (e->kind == ExprKind::Column) {
        const auto [it, added] =
            names.emplace(columnKey(*e), "ORA_C" + std::to_string(names.size() + 1));
        auto column = Expr::make(ExprKind::Column);
        column->chain = NameChain{Name{it->second, true}};
        if (added)
            rows.items.push_back(SelectItem{std::move(e), Name{it->second, true}});
        e = std::move(column);
        return;
    }
    for (ExprPtr &arg : e->args)
        if (arg)
            takeColumns(arg, rows, names);
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            takeColumns(p, rows, names);
        for (OrderItem &item : e->over->orderBy)
            takeColumns(item.expr, rows, names);
    }
}

// A grouped level over several tables numbers the rows of its join: they
// come from "(SELECT columns FROM tables WHERE ... LIMIT n)", and the
// level groups those. orderBy: the query's ORDER BY when the level is the
// whole query (a select-list alias or a position there stays as it is).
void groupOverLimitedRows(Select &s, std::vector<OrderItem> *orderBy, const std::string &limit)
{
    // The conditions stay in the inner level, whatever they hold.
    bool subqueries = false;
    forEachClause(s, orderBy, [&](ExprPtr &e, Clause clause) {
        if (clause != Clause::On && clause != Clause::Where)
            subqueries = subqueries || hasSubquery(*e) ||
                         (clause == Clause::SelectList && e->kind == ExprKind::Star);
    });
    if (subqueries)
        rownumNotOffered(
            "beside GROUP BY or aggregate functions over several tables with subqueries");

    auto inner = std::make_unique<Query>();
    inner->limit = limitedRows(limit);
    Select rows;
    rows.from = std::move(s.from);
    rows.where = std::move(s.where);
    for (SelectItem &item : s.items)
        if (item.alias.text.empty() && item.expr->kind == ExprKind::Column)
            item.alias = item.expr->chain.back(); // named after its column, as before
    auto isAlias = [&](const Expr &key) {
        for (const SelectItem &selected : s.items)
            if (key.kind == ExprKind::Column && key.chain.size() == 1 &&
                nameKey(key.chain[0]) == nameKey(selected.alias))
                return true;
        return false;
    };
    std::map<std::string, std::string> names;
    forEachClause(s, orderBy, [&](ExprPtr &e, Clause clause) {
        if (clause != Clause::OrderBy || !isAlias(*e))
            takeColumns(e, rows, names);
    });
    if (rows.items.empty()) // COUNT(*) alone
        rows.items.push_back(SelectItem{Expr::make(ExprKind::Number, "1"), Name{"ORA_C0", true}});
    inner->selects.push_back(std::move(rows));
    FromItem from;
    from.subquery = std::move(inner);
    from.alias = Name{"ORA_ROWS", true};
    s.from.push_back(std::move(from));
}

} // namespace

void extractRownum(Query &q)
{
    for (Select &s : q.selects) {
        if (s.nested)
            continue;
        if (s.having && mentionsRownum(*s.having))
            rownumNotOffered("in HAVING");
        for (const ExprPtr &g : s.groupBy)
            if (mentionsRownum(*g))
                rownumNotOffered("in GROUP BY");
        const std::string limit = takeRownumLimit(s);
        bool grouped = !s.groupBy.empty() || s.having;
        bool numbered = false;
        for (const SelectItem &item : s.items) {
            grouped = grouped || containsAggregate(*item.expr);
            numbered = numbered || mentionsRownum(*item.expr);
        }
        if (grouped && numbered)
            rownumNotOffered("in the select list beside GROUP BY or aggregate functions");
        if (limit.empty())
            continue;
        const bool single = q.selects.size() == 1;
        if (single && q.orderBy.empty() && !s.distinct && !grouped) {
            q.limit = limit;
            continue;
        }
        if (s.from.size() == 1) {
            // One table: its rows come from "(SELECT * FROM table WHERE ... LIMIT n) alias",
            // and the rest of the level reads them under the same name.
            FromItem &table = s.from[0];
            Name alias = table.alias;
            if (alias.text.empty() && !table.table.empty())
                alias = table.table.back();
            auto inner = std::make_unique<Query>();
            inner->limit = limitedRows(limit);
            Select rows;
            rows.items.push_back(SelectItem{Expr::make(ExprKind::Star), {}});
            rows.from.push_back(std::move(table));
            rows.from[0].alias = alias;
            rows.where = std::move(s.where);
            inner->selects.push_back(std::move(rows));
            FromItem limited;
            limited.subquery = std::move(inner);
            limited.alias = alias;
            s.from[0] = std::move(limited);
            continue;
        }
        if (grouped) {
            groupOverLimitedRows(s, single ? &q.orderBy : nullptr, limit);
            continue;
        }
        // The level becomes "SELECT [DISTINCT] * FROM (level LIMIT n)".
        auto inner = std::make_unique<Query>();
        inner->limit = limitedRows(limit);
        Select outer;
        outer.distinct = s.distinct;
        s.distinct = false;
        if (single) {
            // ORDER BY outside names the subquery's columns: by name or position.
            for (OrderItem &item : q.orderBy) {
                Expr &key = *item.expr;
                if (key.kind == ExprKind::Number)
                    continue;
                if (key.kind == ExprKind::Column) {
                    key.chain.erase(key.chain.begin(), key.chain.end() - 1);
                    continue;
                }
                const std::string text = printExpr(key);
                size_t position = 0;
                for (size_t i = 0; i < s.items.size() && !position; ++i)
                    if (printExpr(*s.items[i].expr) == text)
                        position = i + 1;
                if (!position)
                    rownumNotOffered("with ORDER BY on an expression outside the select list");
                item.expr = Expr::make(ExprKind::Number, std::to_string(position));
            }
        }
        inner->selects.push_back(std::move(s));
        outer.items.push_back(SelectItem{Expr::make(ExprKind::Star), {}});
        FromItem from;
        from.subquery = std::move(inner);
        outer.from.push_back(std::move(from));
        s = std::move(outer);
    }
}

} // namespace orven::db::sqlite
