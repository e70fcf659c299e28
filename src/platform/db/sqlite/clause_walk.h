// The one walk over the clauses of a query level, for every pass that
// treats each clause's expressions alike (rewriting, decimal arithmetic,
// hoisting, the ROWNUM rewrite): the select list, the ON conditions, WHERE,
// GROUP BY, HAVING and, where the caller gives it, the query's ORDER BY, in
// that order. Subqueries are not entered: each level is walked on its own.
#pragma once

#include "platform/db/sqlite/sql_ast.h"

#include <functional>
#include <vector>

namespace orven::db::sqlite {

enum class Clause { SelectList, On, Where, GroupBy, Having, OrderBy };

using ClauseVisit = std::function<void(ExprPtr &expr, Clause clause)>;

// Calls visit for each expression that stands in a clause of s (absent
// clauses are skipped); orderBy: the ORDER BY of s's query, or null.
void forEachClause(Select &s, std::vector<OrderItem> *orderBy, const ClauseVisit &visit);

} // namespace orven::db::sqlite
