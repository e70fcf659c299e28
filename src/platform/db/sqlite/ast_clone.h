// Deep copies of statement trees (sql_ast.h), for rewrites that need a
// part twice (DECODE compares its first argument with every search value).
#pragma once

#include "platform/db/sqlite/sql_ast.h"

namespace orven::db::sqlite {

ExprPtr cloneExpr(const Expr &e);
ExprPtr cloneOptional(const ExprPtr &e);
std::vector<OrderItem> cloneOrder(const std::vector<OrderItem> &items);
std::unique_ptr<Query> cloneQuery(const Query &query);

} // namespace orven::db::sqlite
