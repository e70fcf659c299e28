// ROWNUM of Oracle's texts on the embedded engine.
//
// Oracle numbers the rows that pass the other conditions of WHERE, before
// DISTINCT, ORDER BY or a set operator. The ROWNUM conditions of a query
// level become a LIMIT on the rows of FROM and WHERE: a LIMIT of the query
// when nothing comes after, else of a subquery that holds the level, with
// DISTINCT and ORDER BY outside it. ROWNUM in the select list is the row's
// number in that same order (row_number() over the unsorted rows).
#pragma once

#include "platform/db/sqlite/sql_ast.h"

namespace orven::db::sqlite {

// Rewrites the ROWNUM conditions and select-list ROWNUMs of each level of q
// (not of its subqueries), before the level's expressions are rewritten.
// Throws DatabaseError (ORA-03001) for the uses it does not offer.
void extractRownum(Query &q);

} // namespace orven::db::sqlite
