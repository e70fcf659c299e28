// What rewrites read of a translated tree; see ast_reading.h.
#include "platform/db/sqlite/ast_reading.h"

#include "platform/db/sqlite/builtin_registry.h"
#include "platform/text/text.h"

namespace orven::db::sqlite {

Name plainName(std::string text) { return Name{std::move(text), false}; }

ExprPtr columnOf(const Name &table, const Name &column)
{
    auto e = Expr::make(ExprKind::Column);
    e->chain = {table, column};
    return e;
}

std::optional<std::vector<Name>> columnNames(const Query &q)
{
    if (q.selects.empty())
        return std::nullopt;
    const Select &first = q.selects.front();
    if (first.nested)
        return columnNames(*first.nested);
    std::vector<Name> names;
    for (const SelectItem &item : first.items) {
        if (!item.alias.text.empty())
            names.push_back(item.alias);
        else if (item.expr->kind == ExprKind::Column && !item.expr->chain.empty())
            names.push_back(item.expr->chain.back());
        else
            return std::nullopt;
    }
    return names;
}

bool callsAggregateOrWindow(const Expr &call)
{
    const Builtin *b = emittedBuiltin(call.text);
    if (!b) // a name as written: SQLite's own aggregates pass through so
        b = findBuiltin(text::upperAscii(call.text));
    return b && b->kind != Kind::Scalar;
}

void forEachNode(const Expr &e, const std::function<void(const Expr &)> &visit)
{
    visit(e);
    for (const ExprPtr &a : e.args)
        forEachNode(*a, visit);
    if (e.query)
        forEachExpr(*e.query, visit);
    if (e.over) {
        for (const ExprPtr &p : e.over->partitionBy)
            forEachNode(*p, visit);
        for (const OrderItem &o : e.over->orderBy)
            forEachNode(*o.expr, visit);
    }
}

void forEachExpr(const Query &q, const std::function<void(const Expr &)> &visit)
{
    for (const CommonTable &t : q.with)
        forEachExpr(*t.query, visit);
    for (const Select &s : q.selects) {
        if (s.nested)
            forEachExpr(*s.nested, visit);
        for (const SelectItem &item : s.items)
            forEachNode(*item.expr, visit);
        for (const FromItem &f : s.from) {
            if (f.subquery)
                forEachExpr(*f.subquery, visit);
            if (f.function)
                forEachNode(*f.function, visit);
            if (f.on)
                forEachNode(*f.on, visit);
        }
        if (s.where)
            forEachNode(*s.where, visit);
        for (const ExprPtr &g : s.groupBy)
            forEachNode(*g, visit);
        if (s.having)
            forEachNode(*s.having, visit);
    }
    for (const OrderItem &o : q.orderBy)
        forEachNode(*o.expr, visit);
}

} // namespace orven::db::sqlite
