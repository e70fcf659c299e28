// The call rewriting of the Oracle dialect adapter: each call of an Oracle
// text becomes its SQLite form. Built-ins are checked and renamed by the
// registry (builtin_registry.h); DECODE, NVL2 and LNNVL become CASE (DECODE
// with IS so that null matches null); calls written with keywords (TRIM,
// EXTRACT, CAST, DATE literals) get their plain form; routines resolve
// through the RoutineCatalog; "||" becomes ora_concat (a null part counts
// as empty text).
#pragma once

#include "platform/db/sqlite/implicit_conversions.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/routine_catalog.h"
#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/typing.h"

#include <map>
#include <set>
#include <vector>

namespace orven::db::sqlite {

class Translator;

class CallRewriter {
public:
    // translator rewrites the arguments; knownParams and textCompared: see
    // translateOracle and TextComparedParams.
    CallRewriter(Translator &translator, const RoutineCatalog &catalog,
                 const std::map<int, Value> &knownParams, TextComparedParams &textCompared);

    void call(ExprPtr &e, const Scope &scope);   // a call as parsed
    void concat(ExprPtr &e, const Scope &scope); // a || b || c

    // Whether a DECODE of a parameter whose value is known becomes the
    // result that value picks: in WHERE and ON conditions only, where a
    // literal can neither change a column's type nor read as a position.
    // Returns the setting before.
    bool foldDecodes(bool fold);
    // See Translation::decodedParams; a parameter met with both kinds of literal is left out.
    std::vector<DecodedParam> decodedParams() const;

private:
    ExprPtr decodeToCase(Expr &decode, const Scope &scope, bool typeIgnored = false);
    void noteDecodedParam(const Expr &decode, bool &known, Value &value);

    Translator &m_translator;
    const RoutineCatalog &m_catalog;
    const std::map<int, Value> &m_knownParams;
    TextComparedParams &m_textCompared;
    std::map<int, DecodedParam> m_decodedParams;
    std::set<int> m_mixedDecodedParams; // compared with numbers and with texts
    bool m_foldDecodes = false;
    // Nodes copied so far (DECODE repeats its first argument): a bound on
    // the size of what a short text can expand to.
    size_t m_clonedNodes = 0;
    static constexpr size_t maxClonedNodes = 1'000'000;
};

} // namespace orven::db::sqlite
