// The per-level rewrites of the Oracle dialect adapter (see
// oracle_translator.cpp): one Translator walks a parsed statement and turns
// each query level, expression and call into its SQLite form in place.
#pragma once

#include "platform/db/sqlite/routine_catalog.h"
#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/typing.h"

#include <string>

namespace orven::db::sqlite {

class Translator {
public:
    explicit Translator(const RoutineCatalog &catalog) : m_catalog(catalog) {}

    QueryShape query(Query &q);
    void dml(DmlStatement &statement);
    std::string procedureCall(ExprPtr call);

private:
    QueryShape select(Select &s, Scope &scope);
    void extractRownum(Query &q);
    void rewrite(ExprPtr &e, const Scope &scope);
    void rewriteColumn(ExprPtr &e);
    void rewriteCall(ExprPtr &e, const Scope &scope);
    void rewriteConcat(ExprPtr &e, const Scope &scope);
    ExprPtr decodeToCase(Expr &decode);
    void tableName(NameChain &table, Name &alias, bool giveAlias);

    const RoutineCatalog &m_catalog;
};

[[noreturn]] void invalidStatement();
std::string joinChain(const NameChain &chain);

} // namespace orven::db::sqlite
