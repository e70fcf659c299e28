// Writes a translated statement tree (sql_ast.h) as SQLite text. It adds
// parentheses by SQLite's precedence and quotes names that SQLite reads as
// keywords; every other decision was taken by the translator.
#pragma once

#include "platform/db/sqlite/sql_ast.h"

#include <string>

namespace orven::db::sqlite {

std::string printQuery(const Query &query);
std::string printExpr(const Expr &expr);
std::string printDml(const DmlStatement &dml);
std::string printName(const Name &name);
std::string quoteString(std::string_view value); // 'it''s'

} // namespace orven::db::sqlite
