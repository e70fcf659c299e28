// Deep copies of statement trees; see ast_clone.h.
#include "platform/db/sqlite/ast_clone.h"

#include "platform/db/sqlite/stack_guard.h"

namespace orven::db::sqlite {

ExprPtr cloneExpr(const Expr &e)
{
    checkStackDepth();
    auto copy = Expr::make(e.kind, e.text);
    copy->chain = e.chain;
    copy->outerJoin = e.outerJoin;
    copy->negated = e.negated;
    copy->distinct = e.distinct;
    copy->hasOperand = e.hasOperand;
    copy->hasElse = e.hasElse;
    copy->valueType = e.valueType;
    copy->keyword = e.keyword;
    for (const ExprPtr &arg : e.args)
        copy->args.push_back(arg ? cloneExpr(*arg) : nullptr);
    if (e.query)
        copy->query = cloneQuery(*e.query);
    if (e.over) {
        copy->over = std::make_unique<WindowSpec>();
        for (const ExprPtr &p : e.over->partitionBy)
            copy->over->partitionBy.push_back(cloneExpr(*p));
        for (const OrderItem &item : e.over->orderBy)
            copy->over->orderBy.push_back(
                OrderItem{cloneExpr(*item.expr), item.direction, item.nulls});
        copy->over->frame = e.over->frame;
    }
    return copy;
}

std::vector<OrderItem> cloneOrder(const std::vector<OrderItem> &items)
{
    std::vector<OrderItem> out;
    for (const OrderItem &item : items)
        out.push_back(OrderItem{cloneExpr(*item.expr), item.direction, item.nulls});
    return out;
}

ExprPtr cloneOptional(const ExprPtr &e) { return e ? cloneExpr(*e) : nullptr; }

std::unique_ptr<Query> cloneQuery(const Query &query)
{
    checkStackDepth();
    auto copy = std::make_unique<Query>();
    for (const CommonTable &table : query.with)
        copy->with.push_back(
            CommonTable{table.name, table.columns, cloneQuery(*table.query), table.materialized});
    for (const Select &s : query.selects) {
        Select c;
        c.distinct = s.distinct;
        for (const SelectItem &item : s.items)
            c.items.push_back(
                SelectItem{cloneExpr(*item.expr), item.alias, item.textBegin, item.textEnd});
        for (const FromItem &f : s.from) {
            FromItem fc;
            fc.table = f.table;
            fc.subquery = f.subquery ? cloneQuery(*f.subquery) : nullptr;
            fc.function = cloneOptional(f.function);
            fc.alias = f.alias;
            fc.join = f.join;
            fc.on = cloneOptional(f.on);
            fc.usingColumns = f.usingColumns;
            c.from.push_back(std::move(fc));
        }
        c.where = cloneOptional(s.where);
        for (const ExprPtr &g : s.groupBy)
            c.groupBy.push_back(cloneExpr(*g));
        c.having = cloneOptional(s.having);
        c.nested = s.nested ? cloneQuery(*s.nested) : nullptr;
        copy->selects.push_back(std::move(c));
    }
    copy->operators = query.operators;
    copy->orderBy = cloneOrder(query.orderBy);
    copy->limit = query.limit;
    return copy;
}

} // namespace orven::db::sqlite
