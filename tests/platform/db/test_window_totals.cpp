// Windows that total whole partitions run on the embedded engine as totals
// grouped once from the level's rows and joined back. Each case translates
// one statement, runs it as SQLite's windows and as the rewritten form, and
// wants the same rows in the same order under the same names; the shapes
// the rewrite cannot keep must stay windows.
#include "oracle_session.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/sql_parser.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/sqlite/translator.h"
#include "platform/db/sqlite/window_totals.h"
#include "sqlite_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using namespace orven::db;
using namespace orven::db::sqlite;

namespace {

using orven::dbtest::Rows;

// Boxes in chambers and addresses, nulls among keys and values, weights of
// three decimals whose totals only come out exact when added as decimals.
const char *fixtureSql = R"(
CREATE TABLE CX (ID INTEGER PRIMARY KEY, CAMARA INTEGER, ENDERECO VARCHAR2(10),
  PRODUTO INTEGER, PESO NUMBER, QTDE NUMBER);
INSERT INTO CX VALUES
  (1, 7, 'A1', 10, 20.125, 2),
  (2, 7, 'A1', 10, 19.875, 1),
  (3, 7, 'A2', 11, 5.1, NULL),
  (4, 7, NULL, 11, 0.7, 3),
  (5, NULL, NULL, 10, 1.001, 1),
  (6, NULL, NULL, 12, NULL, 2),
  (7, 8, 'A1', 12, 0.1, 1),
  (8, 8, 'A1', 12, 0.2, 1),
  (9, 8, 'B3', 10, 7, 4);
)";

const std::string boxes = "(SELECT ID, CAMARA, ENDERECO, PRODUTO, PESO, QTDE FROM CX) TMP";

class WindowTotals : public orven::dbtest::OracleSessionTest {
protected:
    WindowTotals() : OracleSessionTest(fixtureSql) {}

    struct Forms {
        std::string windows; // the translation as SQLite's windows
        std::string totals;  // after the rewrite
        bool rewritten = false;
    };

    Forms forms(const std::string &oracle)
    {
        SqlParser parser(tokenize(oracle));
        std::unique_ptr<Query> query = parser.parseQuery();
        parser.expectEnd();
        const ColumnsOf columns = schemaColumns(m_session.db);
        Translator translator(m_session.catalog, oracle, columns, {}, {});
        translator.query(*query);
        Forms f;
        f.windows = printQuery(*query);
        f.rewritten = totalsWithoutWindows(*query);
        f.totals = printQuery(*query);
        return f;
    }

    Rows run(const std::string &sql, std::vector<std::string> *names = nullptr)
    {
        return orven::dbtest::runAsTexts(m_session.db, sql, 0, names);
    }

    // Both forms run and compared; whether the rewrite took the statement.
    bool sameRowsBothWays(const std::string &oracle)
    {
        const Forms f = forms(oracle);
        std::vector<std::string> windowNames;
        std::vector<std::string> totalNames;
        const Rows expected = run(f.windows, &windowNames);
        const Rows got = run(f.totals, &totalNames);
        EXPECT_FALSE(expected.empty()) << oracle;
        EXPECT_EQ(got, expected) << oracle << "\n-> " << f.totals;
        EXPECT_EQ(totalNames, windowNames) << oracle;
        return f.rewritten;
    }
};

TEST_F(WindowTotals, TotalsOfWholePartitionsComeOutAsTheWindowsGaveThem)
{
    const std::vector<std::string> statements = {
        // the stock list by chamber and address: totals per address, per
        // chamber and overall, an average of two totals, null keys
        "SELECT TMP.CAMARA, TMP.ENDERECO, TMP.ID, TMP.PESO,"
        " SUM(TMP.PESO) OVER (PARTITION BY TMP.CAMARA, TMP.ENDERECO) PESO_ENDERECO,"
        " COUNT(TMP.PESO) OVER (PARTITION BY TMP.CAMARA, TMP.ENDERECO) CAIXAS_ENDERECO,"
        " SUM(TMP.PESO) OVER (PARTITION BY TMP.CAMARA) / COUNT(*) OVER (PARTITION BY TMP.CAMARA)"
        " MEDIA_CAMARA,"
        " SUM(TMP.QTDE) OVER () QTDE_GERAL, SUM(TMP.PESO) OVER () PESO_GERAL FROM " +
            boxes + " ORDER BY TMP.CAMARA, TMP.ENDERECO, TMP.ID",
        // unqualified columns, an expression as partition, a total in ORDER BY
        // and an unaliased one named after its text
        "SELECT ID, PRODUTO, SUM(QTDE) OVER (PARTITION BY MOD(PRODUTO, 2)) Q,"
        " COUNT(ENDERECO) OVER (PARTITION BY PRODUTO) FROM " +
            boxes + " ORDER BY SUM(PESO) OVER (PARTITION BY PRODUTO) DESC, ID",
        // the level's GROUP BY only repeats its subquery's groups
        "SELECT TMP.CAMARA, TMP.PRODUTO, TMP.CAIXAS, TMP.PESO,"
        " SUM(TMP.PESO) OVER (PARTITION BY TMP.CAMARA) PESO_CAMARA FROM"
        " (SELECT CAMARA, PRODUTO, COUNT(*) CAIXAS, SUM(PESO) PESO FROM CX"
        " GROUP BY CAMARA, PRODUTO) TMP"
        " GROUP BY TMP.CAMARA, TMP.PRODUTO, TMP.CAIXAS, TMP.PESO ORDER BY TMP.CAMARA, TMP.PRODUTO",
    };
    for (const std::string &oracle : statements)
        EXPECT_TRUE(sameRowsBothWays(oracle)) << oracle;
}

TEST_F(WindowTotals, DecimalWeightsAddUpExactlyAndNullKeysMakeOnePartition)
{
    const Forms f = forms("SELECT ID, SUM(PESO) OVER (PARTITION BY CAMARA, ENDERECO) P,"
                          " COUNT(*) OVER (PARTITION BY CAMARA, ENDERECO) N FROM " +
                          boxes + " ORDER BY ID");
    ASSERT_TRUE(f.rewritten);
    EXPECT_EQ(f.totals.find(" OVER "), std::string::npos) << f.totals;
    const Rows expected = {{"1", "40", "2"},  {"2", "40", "2"},    {"3", "5.1", "1"},
                           {"4", "0.7", "1"}, {"5", "1.001", "2"}, {"6", "1.001", "2"},
                           {"7", "0.3", "2"}, {"8", "0.3", "2"},   {"9", "7", "1"}};
    EXPECT_EQ(run(f.totals), expected);
}

TEST_F(WindowTotals, WhatTheTotalsCannotKeepStaysInWindows)
{
    const std::vector<std::string> windows = {
        // a running total depends on the order inside the partition
        "SELECT ID, SUM(PESO) OVER (PARTITION BY CAMARA ORDER BY ID) P FROM " + boxes,
        "SELECT ID, MAX(PESO) OVER (PARTITION BY CAMARA) M FROM " + boxes,
        // a partition read from a subquery
        "SELECT ID, COUNT(*) OVER (PARTITION BY (SELECT MAX(ID) FROM CX C WHERE C.ID < TMP.ID)) N"
        " FROM " +
            boxes,
        // the windows total only the rows the WHERE keeps
        "SELECT ID, SUM(PESO) OVER (PARTITION BY CAMARA) P FROM " + boxes + " WHERE ID > 2",
        // a GROUP BY that really groups: the windows total its groups
        "SELECT CAMARA, SUM(SUM(PESO)) OVER () P FROM " + boxes + " GROUP BY CAMARA",
        "SELECT TMP.CAMARA, SUM(TMP.PESO) OVER () P FROM"
        " (SELECT CAMARA, PRODUTO, SUM(PESO) PESO FROM CX GROUP BY CAMARA, PRODUTO) TMP"
        " GROUP BY TMP.CAMARA, TMP.PESO",
        // not over one subquery
        "SELECT ID, SUM(PESO) OVER (PARTITION BY CAMARA) P FROM CX",
        "SELECT T.ID, SUM(T.PESO) OVER () P FROM " + boxes + ", CX T WHERE T.ID = TMP.ID",
        // * would read the totals' columns too
        "SELECT TMP.*, SUM(PESO) OVER () P, (SELECT COUNT(*) FROM CX) N FROM " + boxes,
        "SELECT DISTINCT CAMARA, SUM(PESO) OVER (PARTITION BY CAMARA) P FROM " + boxes,
    };
    for (const std::string &oracle : windows) {
        SCOPED_TRACE(oracle);
        EXPECT_FALSE(sameRowsBothWays(oracle));
    }
}

// Through the whole translation: the two-step GROUP BY still runs inside
// the kept rows, and gives the rows of the one-step form.
TEST_F(WindowTotals, TheRowsUnderTheTotalsStillGroupInTwoSteps)
{
    const std::string oracle = "SELECT TMP.CAMARA, TMP.PRODUTO, TMP.PESO,"
                               " SUM(TMP.PESO) OVER (PARTITION BY TMP.CAMARA) PESO_CAMARA FROM"
                               " (SELECT TM.CAMARA, TM.PRODUTO, SUM(TM.PESO) PESO FROM"
                               " (SELECT CAMARA, PRODUTO, PESO FROM CX) TM"
                               " GROUP BY TM.CAMARA, TM.PRODUTO) TMP"
                               " ORDER BY TMP.CAMARA, TMP.PRODUTO";
    const Translation t = translateOracle(oracle, m_session.catalog, schemaColumns(m_session.db));
    ASSERT_NE(t.statements.back().find("MATERIALIZED"), std::string::npos);
    ASSERT_NE(t.inPartialGroups.find("ora_partial_groups"), std::string::npos);
    const Rows expected = {{"7", "10", "40", "45.8"},        {"7", "11", "5.8", "45.8"},
                           {"8", "10", "7", "7.3"},          {"8", "12", "0.3", "7.3"},
                           {"null", "10", "1.001", "1.001"}, {"null", "12", "null", "1.001"}};
    EXPECT_EQ(run(t.statements.back()), expected);
    EXPECT_EQ(run(t.inPartialGroups), expected);
}

} // namespace
