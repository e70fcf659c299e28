// Statements Oracle refuses but SQLite would run, refused with Oracle's
// errors, one query level at a time (after its rewrite, before hoisting):
// a column beside an aggregate that is not grouped (ORA-00937, ORA-00979),
// an aggregate in WHERE, ON or GROUP BY (ORA-00934), branches of a compound
// query that differ in column count (ORA-01789) or mix numbers and texts
// (ORA-01790), an ORDER BY position past the select list (ORA-01785), more
// than 1,000 values in an IN list (ORA-01795), an aggregate of aggregates
// without GROUP BY (ORA-00978).
#pragma once

#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/typing.h"

#include <vector>

namespace orven::db::sqlite {

// Aggregates of this level (not of its subqueries), before or after the
// call rewriting.
bool isAggregate(const Expr &e);
bool containsAggregate(const Expr &e);
// An aggregate of aggregates, MAX(COUNT(*)): Oracle's aggregate over the
// groups of a grouped level, which the translator makes a level of its own.
bool nestsAggregates(const Expr &e);

void checkGrouping(const Select &select);
void checkNoAggregate(const Expr &e);
void checkCompound(const std::vector<QueryShape> &branches);
void checkOrderPositions(const std::vector<OrderItem> &orderBy, const QueryShape &shape);
void checkInList(const Expr &in);

} // namespace orven::db::sqlite
