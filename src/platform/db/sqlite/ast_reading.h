// What the rewrites of a translated tree (partial_groups.h, window_totals.h)
// read of it: every node under an expression or a query, the names a
// subquery's columns go by, whether a call aggregates, and the pieces they
// build new levels from.
#pragma once

#include "platform/db/sqlite/names.h"
#include "platform/db/sqlite/sql_ast.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orven::db::sqlite {

Name plainName(std::string text);
// alias.column
ExprPtr columnOf(const Name &table, const Name &column);

// The names of a subquery's columns, as the level above reads them; none
// when one of them has no name.
std::optional<std::vector<Name>> columnNames(const Query &q);

// A call of an aggregate or window function (COUNT, ora_sum, MAX,
// ROW_NUMBER, ...), with OVER or without.
bool callsAggregateOrWindow(const Expr &call);

// Every expression node under e, subqueries and windows included.
void forEachNode(const Expr &e, const std::function<void(const Expr &)> &visit);
// Every expression node of q, its WITH, branches and subqueries included.
void forEachExpr(const Query &q, const std::function<void(const Expr &)> &visit);

} // namespace orven::db::sqlite
