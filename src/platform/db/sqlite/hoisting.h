// One clock reading per statement, as on Oracle: each largest constant
// subexpression that reads SYSDATE or USER is wrapped in a scalar subquery
// "(SELECT ...)", which SQLite evaluates once per statement (and so calls no
// function per row).
#pragma once

#include "platform/db/sqlite/sql_ast.h"

namespace orven::db::sqlite {

void hoistSessionValues(ExprPtr &e);

ExprPtr scalarSubquery(ExprPtr inner); // (SELECT inner)

} // namespace orven::db::sqlite
