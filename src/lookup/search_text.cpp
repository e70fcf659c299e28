// Search conditions and sort clauses of the lookup dialogs.
#include "lookup/search_text.h"

#include "platform/db/parameters.h"
#include "platform/text/text.h"

#include <stdexcept>

namespace orven::lookup {

// Turns a chosen column, operator, case rule and word into a WHERE line plus a separate value to
// bind. searchCondition() quotes the column, applies the case rule to both sides and lets
// Predicado() pick the comparison and place the wildcards. The operator words double as keys that
// Predicado() compares exactly, so callers must pass the untranslated text. The remaining helpers
// build the sort line, look up fields, split the caller's text and bind its values.
const QStringList &operadores5()
{
    // The words are shown translated in the lookup dialogs' context.
    static const QStringList list{QStringLiteral(QT_TRANSLATE_NOOP("LookupDialog", "Iniciado")),
                                  QStringLiteral(QT_TRANSLATE_NOOP("LookupDialog", "Finalizado")),
                                  QStringLiteral(QT_TRANSLATE_NOOP("LookupDialog", "Contendo")),
                                  QStringLiteral("="),
                                  QStringLiteral("<"),
                                  QStringLiteral("<="),
                                  QStringLiteral(">"),
                                  QStringLiteral(">="),
                                  QStringLiteral("<>")};
    return list;
}

// Holds the same nine operators as operadores5() with "Contendo" moved to the front, so a position
// means different things in the two lists: the first entry is "Contendo" here and "Iniciado"
// there.
const QStringList &operadores2()
{
    static const QStringList list{
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return list;
}

Predicate Predicado(const QString &operador, const QString &valor)
{
    // The wildcards go into the bound value, not into the SQL: "Contendo" with ABC gives "LIKE
    // :PALAVRA_PESQUISA" and the value "%ABC%".
    const std::string param = ":" + kSearchParam;
    const std::string word = valor.toStdString();
    if (operador == QStringLiteral("Contendo"))
        return {"LIKE " + param, "%" + word + "%"};
    if (operador == QStringLiteral("Iniciado"))
        return {"LIKE " + param, word + "%"};
    if (operador == QStringLiteral("Finalizado"))
        return {"LIKE " + param, "%" + word};
    // The comparison operators are taken from the fixed list only.
    for (const char *op : {"=", "<", "<=", ">", ">=", "<>"})
        if (operador == QLatin1String(op))
            return {std::string(op) + " " + param, word};
    throw std::invalid_argument("unknown search operator: " + operador.toStdString());
}

SearchCondition searchCondition(const std::string &column, CaseRule rule, const QString &operador,
                                const QString &word)
{
    std::string expression = quotedIdentifier(column);
    QString value = word;
    switch (rule) {
    case CaseRule::Maiusculas:
        // The column and the word must be folded the same way, or a match would still depend on
        // case.
        expression = "Upper(" + expression + ")";
        value = value.toUpper();
        break;
    case CaseRule::Minusculas:
        expression = "Lower(" + expression + ")";
        value = value.toLower();
        break;
    case CaseRule::Identico: break;
    }
    // Trimming comes before the wildcards are added; otherwise "abc " with "Iniciado" would look
    // for "abc %" and demand the blank.
    const Predicate p = Predicado(operador, value.trimmed());
    return {"WHERE " + expression + " " + p.comparison, db::Value::text(p.value)};
}

std::string quotedIdentifier(std::string_view name) { return text::quoted(name, '"'); }

std::string orderByLine(std::string_view field) { return "ORDER BY " + quotedIdentifier(field); }

int findFieldIndex(const db::Query &query, std::string_view name)
{
    // The first match wins when two fields share a name.
    for (int i = 0; i < query.fieldCount(); ++i)
        if (db::sameName(query.field(i).name(), name))
            return i;
    return -1;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes the end position, so an empty text gives one empty line and "a\n" gives
    // "a" and an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        // Drops the carriage return of a Windows line end, so "a\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void bindParams(db::Query &query, const ParamValues &params)
{
    for (const auto &[name, value] : params)
        query.setParam(name, value);
}

} // namespace orven::lookup
