// A GROUP BY in two steps, for the embedded engine. SQLite groups by
// sorting every row on all the grouping values; a stock summary groups
// hundreds of thousands of boxes on six to eight values, wide descriptions
// among them, into a few thousand groups, and that sort is most of its time.
//
// ora_partial_groups, a table-valued function, runs the query under the
// GROUP BY and adds its rows up in a hash table keyed by the values the
// grouping reads: one row per distinct combination, with the partial COUNTs
// and sums. The statement's own GROUP BY, ORDER BY and select list then run
// unchanged over those partial groups, with each COUNT(x) summing partial
// counts and each ora_sum(x) adding partial sums. Every group is the same
// group and every total the same total, in the same order, as in one step.
//
//   SELECT K, COUNT(X) N, ora_sum(P) W FROM (subquery) TM GROUP BY K
// runs as
//   SELECT K, SUM(TM.ORA_PARTIAL_1) N, ora_sum(TM.ORA_PARTIAL_2) W
//     FROM (SELECT c0 K, c1 ORA_PARTIAL_1, c2 ORA_PARTIAL_2
//             FROM ora_partial_groups('SELECT TM.K, X, P FROM (subquery) TM', 1, 'C0,S1',
//                                     ora_partial_params(?1, ...))) TM
//    GROUP BY K
#pragma once

#include "platform/db/sqlite/sql_ast.h"

#include <optional>
#include <string>

struct sqlite3;

namespace orven::db::sqlite {

inline constexpr const char *partialGroupsFunction = "ora_partial_groups";
inline constexpr const char *partialParamsFunction = "ora_partial_params";
// The function's columns: the grouped values, then the partial aggregates.
inline constexpr int partialGroupsValues = 128;
// The most parameters (?1 .. ?N) the query under it may have.
inline constexpr int partialGroupsParams = 99;
// The kinds of partial aggregate in the third argument, comma-separated,
// each a letter and (but COUNT(*)) the position of its argument among the
// query's columns after the keys: "C0,S0,N,S1".
inline constexpr char partialCountRows = 'N'; // COUNT(*)
inline constexpr char partialCount = 'C';     // COUNT(x)
inline constexpr char partialSum = 'S';       // ora_sum(x)

// The text of query q (translated, SQLite's dialect) with its levels of this
// shape grouped in two steps, or nothing when none has it: one SELECT with
// GROUP BY and without HAVING or DISTINCT over exactly one FROM subquery,
// whose aggregates are all COUNT and ora_sum of expressions of the
// subquery's columns, and whose other expressions read the subquery's
// columns by name. The top level is tried first, then FROM subqueries; in a
// query with a WITH, the common tables that read none of its names.
std::optional<std::string> inPartialGroups(const Query &q);

// Creates ora_partial_groups on a connection; an SQLite result code.
// groupsPerBatch: groups held at once (more are handed on as they are, and
// the statement's GROUP BY puts them together).
int addPartialGroups(sqlite3 *db, int groupsPerBatch = 16384);

} // namespace orven::db::sqlite
