// The text the lookups write after their marker lines: the comparison of
// each operator with its bound value, the column expression of each case
// rule, quoting of column names, and the title-click sort of the oldest
// lookup.
#include "lookup/search_text.h"
#include "lookup/tf_pesquisaglobal.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orven;
using namespace orven::lookup;

namespace {

TEST(SearchText, EveryOperatorBindsTheWord)
{
    struct Case {
        const char *op;
        const char *comparison;
        const char *value;
    };
    for (const Case &c :
         {Case{"Iniciado", "LIKE :PALAVRA_PESQUISA", "ab%"},
          Case{"Finalizado", "LIKE :PALAVRA_PESQUISA", "%ab"},
          Case{"Contendo", "LIKE :PALAVRA_PESQUISA", "%ab%"},
          Case{"=", "= :PALAVRA_PESQUISA", "ab"}, Case{"<", "< :PALAVRA_PESQUISA", "ab"},
          Case{"<=", "<= :PALAVRA_PESQUISA", "ab"}, Case{">", "> :PALAVRA_PESQUISA", "ab"},
          Case{">=", ">= :PALAVRA_PESQUISA", "ab"}, Case{"<>", "<> :PALAVRA_PESQUISA", "ab"}}) {
        const Predicate p = Predicado(QString::fromUtf8(c.op), QStringLiteral("ab"));
        EXPECT_EQ(p.comparison, c.comparison) << c.op;
        EXPECT_EQ(p.value, c.value) << c.op;
    }
    EXPECT_THROW(Predicado(QStringLiteral("OR 1=1 --"), QStringLiteral("x")),
                 std::invalid_argument);
}

TEST(SearchText, CaseRulesAndQuotedColumn)
{
    struct Case {
        CaseRule rule;
        const char *line;
        const char *value;
    };
    for (const Case &c :
         {Case{CaseRule::Maiusculas, "WHERE Upper(\"Linha\") LIKE :PALAVRA_PESQUISA", "AB%"},
          Case{CaseRule::Minusculas, "WHERE Lower(\"Linha\") LIKE :PALAVRA_PESQUISA", "ab%"},
          Case{CaseRule::Identico, "WHERE \"Linha\" LIKE :PALAVRA_PESQUISA", "aB%"}}) {
        const SearchCondition s =
            searchCondition("Linha", c.rule, QStringLiteral("Iniciado"), QStringLiteral(" aB "));
        EXPECT_EQ(s.line, c.line);
        EXPECT_EQ(s.value, db::Value::text(c.value));
    }
    // Accented letters change case too; a quote in a column name is doubled.
    EXPECT_EQ(
        searchCondition("X", CaseRule::Maiusculas, QStringLiteral("="), QStringLiteral("miúdo"))
            .value,
        db::Value::text("MIÚDO"));
    EXPECT_EQ(quotedIdentifier("A\"B"), "\"A\"\"B\"");
    EXPECT_EQ(orderByLine("descricao"), "ORDER BY \"descricao\"");
}

TEST(SearchText, SortOfTheOldestLookup)
{
    struct Case {
        const char *text;
        const char *field;
        const char *sorted;
    };
    for (const Case &c : {
             Case{"select a, b from t", "B",
                  "select a, b from t order by \"B\" ASC /* ORDER ASC */"},
             Case{"select a from t\nwhere  a > 1 \n", "A",
                  "select a from t\n where a > 1 order by \"A\" ASC /* ORDER ASC */"},
             Case{"select a from t WHERE a like :WordSearch ORDER BY a", "A",
                  "select a from t  where a like :WordSearch order by \"A\" ASC /* ORDER ASC */"},
             // A second click on the same column reverses, a third goes back.
             Case{"select a from t order by \"A\" ASC /* ORDER ASC */", "A",
                  "select a from t  order by \"A\" DESC /* ORDER DESC */"},
             Case{"select a from t order by \"A\" DESC /* ORDER DESC */", "A",
                  "select a from t  order by \"A\" ASC /* ORDER ASC */"},
             // The caller's own order on exactly that column is taken away.
             Case{"select a from t order by \"A\"", "A", "select a from t "},
             Case{"select a from t where a > 1 order by \"A\"\n", "A",
                  "select a from t  where a > 1"},
             // Another column sorts ascending.
             Case{"select a, b from t order by \"A\" ASC /* ORDER ASC */", "B",
                  "select a, b from t  order by \"B\" ASC /* ORDER ASC */"},
             // Words inside names are not clauses.
             Case{"select somewhere from t", "SOMEWHERE",
                  "select somewhere from t order by \"SOMEWHERE\" ASC /* ORDER ASC */"},
         }) {
        EXPECT_EQ(sortedText(c.text, c.field), c.sorted) << c.text;
    }
}

TEST(SearchText, CallerTextLines)
{
    EXPECT_EQ(splitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(splitLines("a"), (std::vector<std::string>{"a"}));
}

} // namespace
