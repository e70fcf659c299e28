// Turns Oracle's "(+)" outer joins of one comma-joined FROM list into
// SQLite LEFT JOINs.
//
// Each WHERE conjunct that marks columns of table T with "(+)" becomes part
// of T's ON condition; T depends on the other tables the conjunct names.
// SQLite lets an ON clause name only tables to its left, and lets the
// planner reorder plain comma-joined tables freely but never moves a LEFT
// JOIN's right table ahead of anything to its left. So the FROM list is
// rebuilt greedily: an outer table goes right after the last table it
// depends on; an inner table that is joined only to a not yet placed outer
// table (e.g. CP in "R.X(+) = ..., CP.ID = R.CP") waits until that table is
// placed, so that the planner can reach it through the join instead of
// scanning it. Conjuncts that name an outer table without "(+)" stay in
// WHERE, which makes the join inner, exactly as on Oracle.
#pragma once

#include "platform/db/sqlite/sql_ast.h"

#include <functional>
#include <string_view>

namespace orven::db::sqlite {

// A table without alias answers to its bare name; ownerOf tells which FROM
// item has an unqualified column (-1 none, -2 several). Subqueries are not
// entered: each query level is rewritten on its own. What Oracle refuses is
// refused with its error: "(+)" under OR or IN (ORA-01719), tables
// outer-joined to each other (ORA-01416), "(+)" beside ANSI joins
// (ORA-25156), two outer tables in one condition (ORA-01468).
void rewriteOuterJoins(Select &select,
                       const std::function<int(std::string_view upperColumn)> &ownerOf);

// Splits a condition into its top-level AND terms (ownership moves out).
std::vector<ExprPtr> splitConjuncts(ExprPtr condition);
ExprPtr joinConjuncts(std::vector<ExprPtr> conjuncts); // null for none

} // namespace orven::db::sqlite
