// A GROUP BY over a FROM subquery runs in two steps on the embedded engine
// (ora_partial_groups adds the subquery's rows up, the statement's GROUP BY
// groups the partial groups). Each case runs the one-step and the two-step
// form of the same translation and wants the same rows, in the same order,
// under the same names; the cases the two steps cannot keep must stay in
// one step.
#include "oracle_session.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/partial_groups.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "sqlite_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using namespace orven::db;
using namespace orven::db::sqlite;

namespace {

using orven::dbtest::Rows;

// Boxes of two kinds under one view, as the stock summaries read them: keys
// of every storage class (texts, whole and decimal numbers, nulls), weights
// with three decimals, a null weight.
const char *fixtureSql = R"(
CREATE TABLE CX (ID INTEGER PRIMARY KEY, TIPO TEXT, LINHA INTEGER, COD VARCHAR2(10), DESCR VARCHAR2(30),
  CAMARA INTEGER, PESO NUMBER, QTDE NUMBER, DATA_P DATE);
INSERT INTO CX VALUES
  (1, 'E', 1, '10', 'Picanha', 7, 20.125, 2, 46370),
  (2, 'E', 1, '10', 'Picanha', NULL, 19.875, 1, 46370),
  (3, 'E', 1, '010', 'Picanha velha', 7, 5.5, NULL, 46371),
  (4, 'E', 2, '11', 'Alcatra', NULL, NULL, 3, 46371),
  (5, 'E', NULL, '12', NULL, 8, 1.001, 1, NULL),
  (6, 'G', 1, '10', 'Picanha', NULL, 100.333, 1, 46370),
  (7, 'G', 2, '11', 'Alcatra', 9, 0.667, 1, 46372),
  (8, 'G', NULL, '12', NULL, NULL, 2.999, 2, NULL),
  (9, 'E', 2, '11', 'Alcatra', 9, 7, 1, 46371);
CREATE TABLE LI (LINHA INTEGER PRIMARY KEY, CODIGO VARCHAR2(5), DESCRICAO VARCHAR2(30));
INSERT INTO LI VALUES (1, 'L1', 'Linha Um'), (2, 'L2', 'Linha Dois');
CREATE TABLE RUIM (K INTEGER, PESO VARCHAR2(10));
INSERT INTO RUIM VALUES (1, '2,5'), (1, 'dois');
)";

// The subquery of the cases: both kinds of box with their line's texts.
const std::string boxes =
    "(SELECT C.ID, C.LINHA, LI.CODIGO CODIGO_LINHA, LI.DESCRICAO DESCRICAO_LINHA, C.COD,"
    " C.DESCR, C.CAMARA, C.PESO, C.QTDE, C.DATA_P FROM CX C, LI WHERE C.LINHA = LI.LINHA(+)"
    " AND C.TIPO = 'E'"
    " UNION ALL "
    "SELECT C.ID, C.LINHA, LI.CODIGO, LI.DESCRICAO, C.COD, C.DESCR, C.CAMARA, C.PESO, C.QTDE,"
    " C.DATA_P FROM CX C, LI WHERE C.LINHA = LI.LINHA(+) AND C.TIPO = 'G' AND ?1 = 1) TM";

class PartialGroups : public orven::dbtest::OracleSessionTest {
protected:
    PartialGroups() : OracleSessionTest(fixtureSql) {}

    Translation translate(const std::string &oracle)
    {
        return translateOracle(oracle, m_session.catalog, schemaColumns(m_session.db));
    }

    // The rows of sql with ?1 bound to p1; names: the columns' names.
    Rows run(const std::string &sql, long long p1, std::vector<std::string> *names = nullptr)
    {
        return orven::dbtest::runAsTexts(m_session.db, sql, p1, names);
    }

    // Both forms of oracle's translation, compared; false when the
    // statement has no two-step form.
    bool sameInBothForms(const std::string &oracle, long long p1)
    {
        const Translation t = translate(oracle);
        if (t.inPartialGroups.empty())
            return false;
        std::vector<std::string> oneNames;
        std::vector<std::string> twoNames;
        const Rows one = run(t.statements.back(), p1, &oneNames);
        const Rows two = run(t.inPartialGroups, p1, &twoNames);
        EXPECT_FALSE(one.empty()) << oracle;
        EXPECT_EQ(two, one) << oracle << "\n-> " << t.inPartialGroups;
        EXPECT_EQ(twoNames, oneNames) << oracle;
        return true;
    }
};

const std::vector<std::string> &groupedStatements()
{
    static const std::vector<std::string> statements = {
        // the shape of the stock summaries: keys of the view and of the
        // joined line, counts and sums of weights split by a condition,
        // an average of two aggregates, ordered by texts and a conversion
        "SELECT LINHA, CODIGO_LINHA, CODIGO_LINHA || ' ' || DESCRICAO_LINHA DESCRICAO_LINHA,"
        " TO_NUMBER(COD) COD, DESCR,"
        " COUNT(DECODE(CAMARA, NULL, NVL(PESO, 0))) CAIXAS_NAO_END,"
        " SUM(DECODE(CAMARA, NULL, NVL(PESO, 0))) PESO_NAO_END,"
        " COUNT(DECODE(CAMARA, NULL, NULL, NVL(PESO, 0))) CAIXAS_END,"
        " SUM(DECODE(CAMARA, NULL, NULL, NVL(PESO, 0))) PESO_END,"
        " COUNT(NVL(PESO, 0)) CAIXAS, SUM(PESO) PESO,"
        " SUM(NVL(PESO, 0)) / COUNT(NVL(PESO, 0)) MEDIA, SUM(QTDE) QUANTIDADE FROM " +
            boxes +
            " GROUP BY LINHA, CODIGO_LINHA, DESCRICAO_LINHA, TO_NUMBER(TM.COD), DESCR"
            " ORDER BY CODIGO_LINHA, TO_NUMBER(COD), DESCR",
        // a date key, COUNT(*), an unaliased aggregate, ORDER BY an aggregate's alias
        "SELECT TM.DATA_P, COUNT(*), SUM(PESO) P FROM " + boxes +
            " GROUP BY TM.DATA_P ORDER BY P DESC, TM.DATA_P",
        // a condition above the subquery; null keys make one group
        "SELECT CAMARA, COUNT(ID) N, SUM(QTDE * 2) Q FROM " + boxes +
            " WHERE PESO > 1 GROUP BY CAMARA ORDER BY CAMARA",
        // a key only in GROUP BY, a parameter and a scalar subquery of its own in the list
        "SELECT DESCR, COUNT(*) N, ?1 G, (SELECT COUNT(*) FROM LI) L FROM " + boxes +
            " GROUP BY DESCR, LINHA ORDER BY N, DESCR",
    };
    return statements;
}

TEST_F(PartialGroups, SameRowsInTheSameOrderAsInOneStep)
{
    for (const std::string &oracle : groupedStatements())
        for (long long g : {0LL, 1LL})
            EXPECT_TRUE(sameInBothForms(oracle, g)) << oracle;
}

TEST_F(PartialGroups, GroupsHandedOnInBatchesComeTogetherAgain)
{
    ASSERT_EQ(addPartialGroups(m_session.db, 2), SQLITE_OK); // two groups at a time
    for (const std::string &oracle : groupedStatements())
        EXPECT_TRUE(sameInBothForms(oracle, 1)) << oracle;
}

TEST_F(PartialGroups, SumsOfDecimalsStayExact)
{
    const Translation t =
        translate("SELECT LINHA, SUM(PESO) P FROM " + boxes + " GROUP BY LINHA ORDER BY LINHA");
    ASSERT_FALSE(t.inPartialGroups.empty());
    ASSERT_EQ(addPartialGroups(m_session.db, 1), SQLITE_OK); // every row its own partial group
    const Rows expected = {{"1", "145.833"}, {"2", "7.667"}, {"null", "4"}};
    EXPECT_EQ(run(t.inPartialGroups, 1), expected);
    EXPECT_EQ(run(t.statements.back(), 1), expected);
}

TEST_F(PartialGroups, WhatTwoStepsCannotKeepStaysInOne)
{
    const std::vector<std::string> oneStep = {
        "SELECT LINHA, COUNT(*) FROM " + boxes + " GROUP BY LINHA HAVING COUNT(*) > 1",
        "SELECT DISTINCT LINHA, COUNT(*) FROM " + boxes + " GROUP BY LINHA",
        "SELECT LINHA, MAX(PESO) FROM " + boxes + " GROUP BY LINHA",
        "SELECT LINHA, COUNT(DISTINCT COD) FROM " + boxes + " GROUP BY LINHA",
        "SELECT LINHA, COUNT(*) FROM CX GROUP BY LINHA",
        "SELECT TM.LINHA, COUNT(*) FROM " + boxes + ", LI GROUP BY TM.LINHA",
        "SELECT LINHA, (SELECT MAX(CODIGO) FROM LI WHERE LI.LINHA = TM.LINHA) C, COUNT(*) FROM " +
            boxes + " GROUP BY LINHA",
        "SELECT LINHA, SUM((SELECT COUNT(*) FROM LI)) FROM " + boxes + " GROUP BY LINHA",
        "SELECT LINHA FROM " + boxes + " GROUP BY LINHA",
        // the query under the groups runs on its own, where W is unknown
        "WITH W AS (SELECT LINHA, PESO FROM CX) SELECT * FROM"
        " (SELECT LINHA, SUM(PESO) P FROM (SELECT LINHA, PESO FROM W) TM GROUP BY LINHA)",
    };
    for (const std::string &oracle : oneStep)
        EXPECT_EQ(translate(oracle).inPartialGroups, "") << oracle;
}

TEST_F(PartialGroups, AnErrorUnderTheGroupsIsTheStatementsError)
{
    const Translation t =
        translate("SELECT K, SUM(PESO) FROM (SELECT K, PESO FROM RUIM) TM GROUP BY K");
    ASSERT_FALSE(t.inPartialGroups.empty());
    try {
        run(t.inPartialGroups, 0);
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722: invalid number"), std::string::npos)
            << e.what();
    }
}

// Through the driver: the two-step form runs, and its fields have the types
// of the one-step form's declared columns.
TEST(PartialGroupsDriver, FieldsKeepTheirDeclaredTypes)
{
    Connection connection("SQLITE", ParameterList({"SERVER NAME=:memory:", "USER NAME=tester"}));
    Database database("Groups");
    database.attach(connection.handle());
    orven::db::Query ddl("GROUPS");
    for (const char *sql :
         {"CREATE TABLE T (ID INTEGER, NOME VARCHAR2(20), QUANDO DATE, PESO NUMBER)",
          "INSERT INTO T VALUES (1, 'um', 46371.5, 10)",
          "INSERT INTO T VALUES (2, 'um', 46371.5, 2.5)",
          "INSERT INTO T VALUES (3, 'dois', NULL, NULL)"}) {
        ddl.setSql(sql);
        ddl.execute();
    }
    const std::string sql = "SELECT NOME, QUANDO, PESO_INT, COUNT(*) N, SUM(PESO) P"
                            " FROM (SELECT NOME, QUANDO, PESO, 7 PESO_INT FROM T) TM"
                            " GROUP BY NOME, QUANDO, PESO_INT ORDER BY NOME";
    ASSERT_FALSE(translationFor(connection.driverConnection(), sql, {}).inPartialGroups.empty());
    orven::db::Query q("GROUPS");
    q.setSql(sql);
    q.open();
    EXPECT_EQ(q.fieldByName("NOME").type(), FieldType::Text);
    EXPECT_EQ(q.fieldByName("QUANDO").type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("PESO_INT").type(), FieldType::Integer);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "dois");
    EXPECT_TRUE(q.fieldByName("QUANDO").isNull());
    q.next();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "um");
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANDO").asDateTime(), 46371.5);
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_DOUBLE_EQ(q.fieldByName("P").asFloat(), 12.5);
}

// A GROUP BY that SQLite reads in order from an index sorts nothing: it is
// left in one step. One that sorts runs in two.
TEST(PartialGroupsDriver, OnlyAGroupByThatSortsRunsInTwoSteps)
{
    Connection connection("SQLITE", ParameterList({"SERVER NAME=:memory:", "USER NAME=tester"}));
    Database database("Groups");
    database.attach(connection.handle());
    orven::db::Query q("GROUPS");
    for (const char *sql : {"CREATE TABLE T (ID INTEGER, NOME VARCHAR2(20))",
                            "CREATE INDEX T_NOME ON T (NOME)", "INSERT INTO T VALUES (1, 'um')",
                            "INSERT INTO T VALUES (2, 'um')", "INSERT INTO T VALUES (3, 'dois')"}) {
        q.setSql(sql);
        q.execute();
    }
    sqlite3 *db = rawHandle(connection.driverConnection());
    const auto ranInTwoSteps = [db] {
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            if (std::string(sqlite3_sql(s)).find(partialGroupsFunction) != std::string::npos)
                return true;
        return false;
    };
    q.setSql("SELECT NOME, COUNT(*) N FROM (SELECT NOME FROM T) TM GROUP BY NOME");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
    EXPECT_FALSE(ranInTwoSteps());
    q.setSql("SELECT NOME, COUNT(*) N FROM (SELECT NOME FROM T UNION ALL SELECT NOME FROM T) TM"
             " GROUP BY NOME");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_TRUE(ranInTwoSteps());
}

} // namespace
