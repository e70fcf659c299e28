// The text side of the lookup dialogs: the operator lists, the search
// condition and the sort clause they write after the marker lines of their
// query text, and the binding of the caller's parameter values. Nothing the
// user types ever becomes SQL text: the search word is a bound parameter,
// and a column is named only as one of the query's own fields, quoted.
#pragma once

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orven::lookup {

// The caller's named parameter values for its query text, bound at every
// opening of the lookup's query (first opening, search and sort).
using ParamValues = std::vector<std::pair<std::string, db::Value>>;

enum class pgStyle { pgSingle, pgWordSearch };
enum class pgStyleMultiplaSelecao { pgSingleMultiplaSelecao, pgWordSearchMultiplaSelecao };

enum class CaseRule { Maiusculas, Minusculas, Identico };

inline const std::string kWhereMarker = "/* Clausula WHERE */";
inline const std::string kOrderByMarker = "/* Clausula ORDER BY */";
// The parameter that carries the search value.
inline const std::string kSearchParam = "PALAVRA_PESQUISA";

// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
const QStringList &operadores5();
// "Contendo", "Iniciado", "Finalizado", "=", ... (TF_PesquisaGlobal2).
const QStringList &operadores2();

// One comparison: the SQL after the column expression, with the search
// value as the parameter kSearchParam, and the value to bind to it.
struct Predicate {
    std::string comparison;
    std::string value;
};
// Throws std::invalid_argument for an operator outside the lists above.
Predicate Predicado(const QString &operador, const QString &valor);

// The search line for a column of the query (its field name as the query
// reports it), the case rule, the operator and the word as typed.
struct SearchCondition {
    std::string line; // "WHERE Upper(\"DESCRICAO\") LIKE :PALAVRA_PESQUISA"
    db::Value value;  // what kSearchParam is bound to
};
SearchCondition searchCondition(const std::string &column, CaseRule rule, const QString &operador,
                                const QString &word);

// "ORDER BY \"F\"" with a double quote inside F doubled.
std::string orderByLine(std::string_view field);
std::string quotedIdentifier(std::string_view name);

// The field of the query's own list whose name equals name without regard
// to case; -1 when there is none.
int findFieldIndex(const db::Query &query, std::string_view name);

// The caller's text as lines.
std::vector<std::string> splitLines(std::string_view text);

// Binds every caller value; a name the text does not use raises the
// query's own error.
void bindParams(db::Query &query, const ParamValues &params);

} // namespace orven::lookup
