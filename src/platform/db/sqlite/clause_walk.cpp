// The walk over a query level's clauses; see clause_walk.h.
#include "platform/db/sqlite/clause_walk.h"

namespace orven::db::sqlite {

// Hands the visitor a reference to the owning pointer, so it can replace a whole expression and
// not just edit it; the ON, WHERE and HAVING pointers are tested first because those clauses may
// be absent.
void forEachClause(Select &s, std::vector<OrderItem> *orderBy, const ClauseVisit &visit)
{
    for (SelectItem &item : s.items)
        visit(item.expr, Clause::SelectList);
    for (FromItem &item : s.from)
        if (item.on)
            visit(item.on, Clause::On);
    if (s.where)
        visit(s.where, Clause::Where);
    for (ExprPtr &g : s.groupBy)
        visit(g, Clause::GroupBy);
    if (s.having)
        visit(s.having, Clause::Having);
    if (orderBy)
        for (OrderItem &item : *orderBy)
            visit(item.expr, Clause::OrderBy);
}

} // namespace orven::db::sqlite
