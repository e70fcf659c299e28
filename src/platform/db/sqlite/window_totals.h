// Totals over whole partitions, for the embedded engine. For a window such
// as SUM(TMP.PESO) OVER (PARTITION BY TMP.ID_CAMARA) SQLite sorts every row
// of the level on the partition, once per distinct PARTITION BY, and keeps
// each partition's rows (for OVER () all of them) in a temporary table
// while it adds them up. A stock list of a few hundred thousand wide rows
// with three such partitions spends most of its statement there.
//
// When a level's windows only total whole partitions (COUNT and ora_sum
// with PARTITION BY alone) over one FROM subquery, the subquery's rows are
// kept once, each partition's totals are grouped from them and joined back:
//
//   SELECT TMP.K, TMP.P, ora_sum(TMP.P) OVER (PARTITION BY TMP.K) T
//     FROM (subquery) TMP ORDER BY TMP.K
// runs as
//   WITH ORA_ROWS AS MATERIALIZED (subquery),
//        ORA_TOTALS_1 AS (SELECT TMP.K ORA_KEY_1, ora_sum(TMP.P) ORA_TOTAL_1
//                           FROM ORA_ROWS TMP GROUP BY TMP.K)
//   SELECT TMP.K, TMP.P, ORA_TOTALS_1.ORA_TOTAL_1 T
//     FROM ORA_ROWS TMP LEFT JOIN ORA_TOTALS_1 ON ORA_TOTALS_1.ORA_KEY_1 IS TMP.K
//    ORDER BY TMP.K
//
// Every row keeps its values and every total its value (ora_sum's result
// does not depend on the order it adds in; IS matches null keys as a
// partition does). The rows reach the ORDER BY in the subquery's order.
//
// A GROUP BY of such a level that only repeats its subquery's groups (it
// reads back every grouping value of the subquery, and the level has no
// aggregate outside the windows) makes one group of each row; it goes too.
#pragma once

#include "platform/db/sqlite/sql_ast.h"

namespace orven::db::sqlite {

// Rewrites the top level of q (translated, SQLite's dialect) when it has
// that shape; whether it did.
bool totalsWithoutWindows(Query &q);

} // namespace orven::db::sqlite
