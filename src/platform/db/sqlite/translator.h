// The level walk of the Oracle dialect adapter (see translator.cpp): one
// Translator walks a parsed statement and turns each query level and
// expression into its SQLite form in place, with the call rewriting
// (call_rewrites.h) and Oracle's conversions (implicit_conversions.h).
#pragma once

#include "platform/db/sqlite/call_rewrites.h"
#include "platform/db/sqlite/implicit_conversions.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/routine_catalog.h"
#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/typing.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

class Translator {
public:
    // text: the statement the trees come from (for the names of columns).
    Translator(const RoutineCatalog &catalog, std::string_view text, const ColumnsOf &columnsOf,
               const std::vector<int> &numericParams, const std::map<int, Value> &knownParams);
    Translator(const Translator &) = delete;
    Translator &operator=(const Translator &) = delete;

    // See Translation::textComparedParams and Translation::decodedParams.
    const std::vector<int> &textComparedParams() const { return m_textCompared.noted(); }
    std::vector<DecodedParam> decodedParams() const { return m_calls.decodedParams(); }

    // namesVisible: false for subqueries whose column names nobody reads
    // (scalar, IN, EXISTS), which then need no names.
    QueryShape query(Query &q, bool namesVisible = true);
    void dml(DmlStatement &statement);
    std::string procedureCall(ExprPtr call);
    // One expression of a level whose FROM items are in scope.
    void rewrite(ExprPtr &e, const Scope &scope);

private:
    QueryShape select(Select &s, Scope &scope, bool namesVisible);
    // The FROM item of a query level that has an unqualified column: its
    // index, -1 when none has it, -2 when several have it.
    int ownerOf(std::string_view upperColumn, const Scope &scope);
    std::string heading(const SelectItem &item) const;
    void rewriteColumn(ExprPtr &e);
    void singleRow(Expr &subquery);
    void nestLongCompound(Query &q);
    void refuseAliasesInWhere(const Select &s, const Scope &scope);
    void quantified(ExprPtr &e, const Scope &scope);
    void tableName(NameChain &table, Name &alias, bool giveAlias);

    const RoutineCatalog &m_catalog;
    std::string_view m_text;
    const ColumnsOf &m_columnsOf;
    TextComparedParams m_textCompared;
    CallRewriter m_calls;
};

// Oracle sorts nulls as the largest values: last going up, first going down.
// SQLite sorts them first going up.
void oracleNullOrder(OrderItem &item);

} // namespace orven::db::sqlite
