// The per-level rewrites of the Oracle dialect adapter (see
// oracle_translator.cpp): one Translator walks a parsed statement and turns
// each query level, expression and call into its SQLite form in place.
#pragma once

#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/routine_catalog.h"
#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/typing.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

class Translator {
public:
    // text: the statement the trees come from (for the names of columns).
    Translator(const RoutineCatalog &catalog, std::string_view text, const ColumnsOf &columnsOf,
               const std::vector<int> &numericParams, const std::map<int, Value> &knownParams)
        : m_catalog(catalog), m_text(text), m_columnsOf(columnsOf), m_numericParams(numericParams),
          m_knownParams(knownParams)
    {
    }
    // See Translation::textComparedParams.
    const std::vector<int> &textComparedParams() const { return m_textComparedParams; }
    // See Translation::decodedParams; a parameter met with both kinds of literal is left out.
    std::vector<DecodedParam> decodedParams() const;

    // namesVisible: false for subqueries whose column names nobody reads
    // (scalar, IN, EXISTS), which then need no names.
    QueryShape query(Query &q, bool namesVisible = true);
    void dml(DmlStatement &statement);
    std::string procedureCall(ExprPtr call);

private:
    QueryShape select(Select &s, Scope &scope, bool namesVisible);
    // The FROM item of a query level that has an unqualified column: its
    // index, -1 when none has it, -2 when several have it.
    int ownerOf(std::string_view upperColumn, const Scope &scope);
    std::string heading(const SelectItem &item) const;
    void extractRownum(Query &q);
    void rewrite(ExprPtr &e, const Scope &scope);
    void rewriteColumn(ExprPtr &e);
    void rewriteCall(ExprPtr &e, const Scope &scope);
    void rewriteConcat(ExprPtr &e, const Scope &scope);
    ExprPtr decodeToCase(Expr &decode, const Scope &scope, bool typeIgnored = false);
    void noteDecodedParam(const Expr &decode, bool &known, Value &value);
    void singleRow(Expr &subquery);
    void nestLongCompound(Query &q);
    void refuseAliasesInWhere(const Select &s, const Scope &scope);
    void quantified(ExprPtr &e, const Scope &scope);
    void compareAsOracle(Expr &comparison, const Scope &scope);
    void textBesideParams(Expr &rangeOrList, const Scope &scope);
    bool textBesideNumberParam(const Expr &param);
    void numberOperand(ExprPtr &operand, const Scope &scope);
    void checkCaseResults(const Expr &c, const Scope &scope);
    void decimalArithmetic(ExprPtr &e, const Scope &scope, bool insideArithmetic);
    void tableName(NameChain &table, Name &alias, bool giveAlias);

    const RoutineCatalog &m_catalog;
    std::string_view m_text;
    const ColumnsOf &m_columnsOf;
    const std::vector<int> &m_numericParams;
    std::vector<int> m_textComparedParams;
    const std::map<int, Value> &m_knownParams;
    std::map<int, DecodedParam> m_decodedParams;
    std::set<int> m_mixedDecodedParams;   // compared with numbers and with texts
    bool m_foldDecodes = false;           // rewriting a WHERE or ON condition
    // Nodes copied so far (DECODE repeats its first argument): a bound on
    // the size of what a short text can expand to.
    size_t m_clonedNodes = 0;
    static constexpr size_t maxClonedNodes = 1'000'000;
};

[[noreturn]] void invalidStatement();
std::string joinChain(const NameChain &chain);

} // namespace orven::db::sqlite
