// The Oracle dialect adapter: Oracle texts of the system, translated and run
// on a small in-memory stock fixture, must give Oracle's rows. Cases compare
// rows, not SQL strings, so any correct rewrite passes.
#include "platform/db/errors.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "sqlite_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

using namespace orven::db;
using namespace orven::db::sqlite;

namespace {

using Param = std::variant<std::monostate, long long, double, std::string>;
using orven::dbtest::Rows;
using orven::dbtest::stepAsTexts;

// A day number as in the fixture's DATA_PRODUCAO column. TRUNC(SYSDATE) is therefore 46371, and a
// row of 46371.5 lies later on the same day.
constexpr double fixedNow = 46371.0 + 8.0 / 24; // 2026-12-15 08:00

// This text goes to SQLite as it stands, without translation, so each schema-qualified name is
// already one quoted identifier with the dot inside. Several rows lack a partner: label 4 has
// warehouse 2, which does not exist, label 3 has chamber 99 and address 999, and label 6 has
// nomenclature 99. The product codes '10' and '010' are equal as numbers and different as texts.
// Many expected results below follow from these rows, so a changed row has to be traced through
// them.
const char *fixtureSql = R"(
CREATE TABLE "ORVEN.V_POSICAO_ETIQUETA" (ID INTEGER PRIMARY KEY, TIPO TEXT, ID_CAMARA INTEGER,
  CODIGO_ALMOXARIFADO INTEGER, SEQUENCIAL_LINHA INTEGER, CODIGO_PRODUTO VARCHAR2(20), PESO NUMBER,
  ID_ENDERECO_ALMOXARIFADO INTEGER, ID_NOMENCLATURA_ABATE INTEGER, ID_QUALIDADE_CARCACA INTEGER,
  DATA_PRODUCAO DATE);
INSERT INTO "ORVEN.V_POSICAO_ETIQUETA" VALUES
  (1, 'E', 10,   1, 1, '10', 20,   100,  NULL, NULL, 46370.25),
  (2, 'E', NULL, 1, 1, '11', NULL, NULL, NULL, NULL, 46371.5),
  (3, 'E', 99,   1, 2, '10', 5,    999,  NULL, NULL, 46361.0),
  (4, 'E', 10,   2, 1, '10', 7,    NULL, NULL, NULL, 46371.0),
  (5, 'G', NULL, 1, 1, '12', 3,    NULL, 1,    NULL, 46371.0),
  (6, 'G', 11,   1, 1, '010', 4,   NULL, 99,   2,    46300.0);
CREATE TABLE "ORVEN_MAT.ALMOXARIFADO" (CODIGO_ALMOXARIFADO INTEGER PRIMARY KEY, CODIGO_EMPRESA INTEGER);
INSERT INTO "ORVEN_MAT.ALMOXARIFADO" VALUES (1, 1);
CREATE TABLE "ORVEN_VEN.LINHA" (SEQUENCIAL_LINHA INTEGER PRIMARY KEY, CODIGO_LINHA TEXT, DESCRICAO TEXT);
INSERT INTO "ORVEN_VEN.LINHA" VALUES (1, 'L1', 'Linha Um'), (2, 'L2', 'Linha Dois');
CREATE TABLE "ORVEN_MAT.CAMARA" (ID_CAMARA INTEGER PRIMARY KEY, CODIGO_CAMARA INTEGER, NUMERO_CAMARA INTEGER,
  DESCRICAO TEXT, NAO_DISPONIVEL_VENDA INTEGER, POSICAO_NIVEL INTEGER, TAMANHO_NIVEL INTEGER);
INSERT INTO "ORVEN_MAT.CAMARA" VALUES (10, 110, 1, 'Câmara Dez', 0, 5, 2), (11, 111, NULL, 'Câmara Onze', 1, 1, 1);
CREATE TABLE "ORVEN_MAT.ENDERECO_ALMOXARIFADO" (ID_ENDERECO_ALMOXARIFADO INTEGER PRIMARY KEY, BUSCA TEXT,
  DESCRICAO TEXT);
INSERT INTO "ORVEN_MAT.ENDERECO_ALMOXARIFADO" VALUES (100, 'A01', 'R01-b -N3');
CREATE TABLE "ORVEN_PCP.QUARTEIO" (ID_QUARTEIO INTEGER PRIMARY KEY, ID_LOTE_ENTRADA INTEGER, BANDA INTEGER,
  ID_REGISTRO_ABATE INTEGER);
CREATE INDEX quarteio_lote ON "ORVEN_PCP.QUARTEIO" (ID_LOTE_ENTRADA);
INSERT INTO "ORVEN_PCP.QUARTEIO" VALUES (1, 1, 1, 500), (2, 3, 2, 501);
CREATE TABLE "ORVEN_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE INTEGER PRIMARY KEY, ID_CARCACA_PESAGEM INTEGER,
  ID_LINHA_ABATE INTEGER, ID_LINHA_ABATE_B INTEGER);
INSERT INTO "ORVEN_PEC.REGISTRO_ABATE" VALUES (500, 700, 30, 31), (501, 701, 30, 31);
CREATE TABLE "ORVEN_PEC.CARCACA_PESAGEM" (ID_CARCACA_PESAGEM INTEGER PRIMARY KEY, ID_QUALIDADE_CARCACA INTEGER);
INSERT INTO "ORVEN_PEC.CARCACA_PESAGEM" VALUES (700, 1), (701, 2);
CREATE TABLE "ORVEN_PEC.QUALIDADE_CARCACA" (ID_QUALIDADE_CARCACA INTEGER PRIMARY KEY, DESCRICAO TEXT);
INSERT INTO "ORVEN_PEC.QUALIDADE_CARCACA" VALUES (1, 'Boa'), (2, 'Média');
CREATE TABLE "ORVEN_PEC.LINHA_ABATE" (ID_LINHA_ABATE INTEGER PRIMARY KEY, DESCRICAO TEXT);
INSERT INTO "ORVEN_PEC.LINHA_ABATE" VALUES (30, 'Abate A'), (31, 'Abate B');
CREATE TABLE "ORVEN_PEC.NOMENCLATURA_ABATE" (ID_NOMENCLATURA_ABATE INTEGER PRIMARY KEY, ID_LINHA_ABATE INTEGER);
INSERT INTO "ORVEN_PEC.NOMENCLATURA_ABATE" VALUES (1, 30);
CREATE TABLE "ORVEN_FIS.EMPRESA" (CODIGO_EMPRESA INTEGER PRIMARY KEY, RAZAO_SOCIAL TEXT);
INSERT INTO "ORVEN_FIS.EMPRESA" VALUES (1, 'Frigorífico Um');
CREATE TABLE TA (ID INTEGER, NOME TEXT);
INSERT INTO TA VALUES (1, 'um'), (2, 'dois'), (3, 'três');
CREATE TABLE TB (TA_ID INTEGER, X INTEGER, COD VARCHAR2(10));
INSERT INTO TB VALUES (1, 1, '010'), (2, 2, '10'), (2, 1, 'abc');
CREATE TEMP TABLE "ORVEN.CLAUSULA_IN" (CHAVE INTEGER, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000));
)";

// ERP routines of the fixture, registered as the development database does.
int g_company = 7;

// The callbacks are registered without user data, so the company lives in a global that this
// function and setCompany share.
void getCompany(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int(ctx, g_company); }
void setCompany(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    g_company = sqlite3_value_int(argv[0]);
    sqlite3_result_null(ctx);
}
void nothing(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_null(ctx); }
// sqlite3_value_text gives a null pointer for an SQL null, and the answer is then just "Erro: ".
// SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the string is destroyed
// when the function returns.
void errorMessage(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string text = "Erro: ";
    if (const unsigned char *raw = sqlite3_value_text(argv[0]))
        text += reinterpret_cast<const char *>(raw);
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}

// Each test starts from a new in-memory database with the Oracle functions, the stock fixture and
// four routines. Most tests go through run, which translates the Oracle text, binds the
// parameters, executes the resulting statements and returns rows as texts. errorOf wraps run and
// turns a DatabaseError into its message, and plan asks SQLite how it would execute the
// translation. Tables and views that a test creates through run are seen by its later statements,
// as the schema is read again for each translation.
class OracleTranslator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_session.db), SQLITE_OK);
        m_session.user = "ALICE";
        registerOracleFunctions(m_session);
        setClock([] { return fixedNow; });
        ASSERT_EQ(sqlite3_exec(m_session.db, fixtureSql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_session.db);
        // The routines need an open connection, because each one is created on it as an SQLite
        // function and entered in the session's catalog.
        routine("ORVEN.PKG_ORVEN.GET_EMPRESA", 0, getCompany);
        routine("ORVEN.PKG_ORVEN.SET_EMPRESA", 1, setCompany);
        routine("ORVEN.SET_NLS_PARAMETERS", 0, nothing);
        routine("ORVEN.PKG_ERRO.MENSAGEM_ERRO", 1, errorMessage);
        // The value is global and a test may change it through SET_EMPRESA, so it is put back
        // before each test.
        g_company = 7;
    }
    void TearDown() override
    {
        setClock(nullptr);
        sqlite3_close(m_session.db);
    }

    // SQLite and the catalog get the same mangled name. The translator looks a routine up by its
    // Oracle name in the catalog and SQLite by the mangled one, so the two have to agree. A name
    // missing from the catalog ends in an Oracle error, as the NAO_EXISTE cases show.
    void routine(const char *qualifiedName, int args,
                 void (*fn)(sqlite3_context *, int, sqlite3_value **))
    {
        const std::string name = RoutineCatalog::mangle(qualifiedName);
        sqlite3_create_function(m_session.db, name.c_str(), args, SQLITE_UTF8, nullptr, fn, nullptr,
                                nullptr);
        m_session.catalog.add(qualifiedName, name);
    }

    // As the driver does: translated again when a parameter compared with a
    // text is bound to a number, or a DECODE's parameter has a known branch.
    Translation translate(const std::string &oracle, const std::vector<Param> &params = {})
    {
        // The first pass knows nothing of the bound values and tells which parameters matter. The
        // column list is read from the database on each call, so tables a test has just created
        // are known with their types.
        Translation asTexts =
            translateOracle(oracle, m_session.catalog, schemaColumns(m_session.db));
        // Element i is the value of parameter ?(i + 1). Integers and floating-point numbers stay
        // apart, and a monostate becomes a default Value.
        std::vector<Value> values;
        for (const Param &p : params) {
            if (std::holds_alternative<long long>(p))
                values.push_back(Value::integer(std::get<long long>(p)));
            else if (std::holds_alternative<double>(p))
                values.push_back(Value::number(std::get<double>(p)));
            else if (std::holds_alternative<std::string>(p))
                values.push_back(Value::text(std::get<std::string>(p)));
            else
                values.emplace_back();
        }
        // The choice is made from what the first pass reported and the values now bound. An empty
        // key means that they call for no other translation, so the first one is used as it is.
        const TranslationChoice choice = translationChoice(asTexts, values);
        if (choice.key.empty())
            return asTexts;
        return translateOracle(oracle, m_session.catalog, schemaColumns(m_session.db),
                               choice.numericParams, choice.knownParams);
    }

    // Runs every statement of the translation; returns the last one's rows.
    Rows run(const std::string &oracle, const std::vector<Param> &params = {})
    {
        // The text is translated with the same values that are bound below, because the values can
        // change the SQL. A PL/SQL block may give several statements. Each gets the full parameter
        // list, and rows is overwritten on each turn, so only the last result remains.
        const Translation translation = translate(oracle, params);
        Rows rows;
        for (const std::string &sql : translation.statements) {
            m_columnNames.clear();
            sqlite3_stmt *stmt = nullptr;
            // The SQLite message stands first and the SQL after it. Tests that look for the start
            // of a message, such as "no such table", depend on that order.
            if (sqlite3_prepare_v2(m_session.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
                throw DatabaseError(std::string(sqlite3_errmsg(m_session.db)) + " in: " + sql);
            // SQLite numbers parameters from 1. A monostate is not bound at all, and SQLite reads
            // an unbound parameter as null. When a DECODE on a parameter was folded to a literal
            // the statement may no longer contain that parameter; binding it then returns a range
            // error, which has no effect on the result.
            for (size_t i = 0; i < params.size(); ++i) {
                const int index = int(i) + 1;
                if (std::holds_alternative<long long>(params[i]))
                    sqlite3_bind_int64(stmt, index, std::get<long long>(params[i]));
                else if (std::holds_alternative<double>(params[i]))
                    sqlite3_bind_double(stmt, index, std::get<double>(params[i]));
                else if (std::holds_alternative<std::string>(params[i]))
                    sqlite3_bind_text(stmt, index, std::get<std::string>(params[i]).c_str(), -1,
                                      SQLITE_TRANSIENT);
            }
            // The names are taken before stepAsTexts gets the statement, as it is not used here
            // afterwards. Clearing the list for each statement leaves the names of the last one.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                m_columnNames.push_back(sqlite3_column_name(stmt, c));
            rows = stepAsTexts(m_session.db, stmt);
        }
        return rows;
    }

    // The parameters serve only to choose the translation; nothing is bound and the query itself
    // is not executed. Column 3 of EXPLAIN QUERY PLAN is the readable step, such as a SCAN or a
    // SEARCH with the index it uses, and each step becomes one line of the result.
    std::string plan(const std::string &oracle, const std::vector<Param> &params = {})
    {
        const std::string sql = "EXPLAIN QUERY PLAN " + translate(oracle, params).statements.back();
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_session.db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        std::string out;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out += std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3))) + "\n";
        sqlite3_finalize(stmt);
        return out;
    }

    // Catches errors of the translation as well as those raised while preparing or stepping, so a
    // test need not know at which stage a text is refused. "no error" is an ordinary return value,
    // which makes a statement that was wrongly accepted show up as a plain mismatch.
    std::string errorOf(const std::string &oracle, const std::vector<Param> &params = {})
    {
        try {
            run(oracle, params);
        } catch (const DatabaseError &e) {
            return e.what();
        }
        return "no error";
    }

    Session m_session;
    // Filled by run and read by the test of column names; it describes the last statement that was
    // prepared.
    std::vector<std::string> m_columnNames;
};

// Values are compared as texts, with "null" for an SQL null. The order of the rows counts as well,
// so queries with several rows carry an ORDER BY unless the scan order itself is under test.
struct RowsCase {
    std::string oracle;
    std::vector<Param> params;
    Rows expected;
};

// ----- outer joins ---------------------------------------------------------

TEST_F(OracleTranslator, OuterJoinsOfTheStockQueries)
{
    // The shared FROM and WHERE of the first cases. Label 4 falls out through the inner join with
    // the warehouse. Labels 2 and 5 have no chamber and label 3 has an unknown one, so these three
    // stay with null chamber columns.
    const std::string qLinhaFrom = R"(
        FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.ALMOXARIFADO A, ORVEN_VEN.LINHA LI, ORVEN_MAT.CAMARA CA
       WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
         AND V.SEQUENCIAL_LINHA      = LI.SEQUENCIAL_LINHA
         AND V.ID_CAMARA             = CA.ID_CAMARA(+) )";
    // In the NVL case label 6 is dropped because chamber 11 has NAO_DISPONIVEL_VENDA 1, while
    // labels without a chamber turn null into 0 and pass. The same column marked with (+) belongs
    // to the join condition instead: label 6 then stays and only loses its chamber. In the address
    // case the upper-cased description is 'R01-B -N3'; two characters from position 5 are 'B ',
    // trimmed to 'B', which equals the trimmed and upper-cased ' b '.
    const std::vector<RowsCase> cases = {
        // Q_Linha: warehouse and line inner, chamber outer
        {"SELECT V.ID, LI.CODIGO_LINHA, CA.CODIGO_CAMARA" + qLinhaFrom + " ORDER BY V.ID",
         {},
         {{"1", "L1", "110"},
          {"2", "L1", "null"},
          {"3", "L2", "null"},
          {"5", "L1", "null"},
          {"6", "L1", "111"}}},
        // P_DISPONIVEL_VENDA tests the outer table: boxes without chamber pass
        {"SELECT V.ID" + qLinhaFrom + " AND NVL(CA.NAO_DISPONIVEL_VENDA,0) = 0 ORDER BY V.ID",
         {},
         {{"1"}, {"2"}, {"3"}, {"5"}}},
        // a condition on the outer table without (+) makes the join inner, as on Oracle
        {"SELECT V.ID" + qLinhaFrom + " AND CA.CODIGO_CAMARA = ?1 ORDER BY V.ID", {110LL}, {{"1"}}},
        // several (+) conditions on one table all go into its ON
        {"SELECT V.ID, CA.CODIGO_CAMARA FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.CAMARA CA"
         " WHERE V.ID_CAMARA = CA.ID_CAMARA(+) AND CA.NAO_DISPONIVEL_VENDA(+) = 0 AND V.TIPO = 'G' "
         "ORDER BY V.ID",
         {},
         {{"5", "null"}, {"6", "null"}}},
        // Q_CamaraEndereco: the marker on the left side, DECODE captions of the outer tables,
        // and an address-part block comparing trimmed upper-cased parts
        {R"(SELECT V.ID, DECODE(C.DESCRICAO, '', 'Sem Câmara', C.DESCRICAO) DESCRICAO_CAMARA,
                   DECODE(E.DESCRICAO,'','Sem Endereço',E.DESCRICAO) DESCRICAO_ENDERECO,
                   DECODE(C.CODIGO_CAMARA,'',0,1) ORDEM_CAMARA
              FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.ALMOXARIFADO A, ORVEN_MAT.CAMARA C,
                   ORVEN_MAT.ENDERECO_ALMOXARIFADO E
             WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
               AND V.ID_CAMARA = C.ID_CAMARA (+)
               AND E.ID_ENDERECO_ALMOXARIFADO(+) = V.ID_ENDERECO_ALMOXARIFADO
               AND V.TIPO = 'E'
             ORDER BY ORDEM_CAMARA, V.ID)",
         {},
         {{"2", "Sem Câmara", "Sem Endereço", "0"},
          {"3", "Sem Câmara", "Sem Endereço", "0"},
          {"1", "Câmara Dez", "R01-b -N3", "1"}}},
        {R"(SELECT V.ID
              FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.CAMARA C, ORVEN_MAT.ENDERECO_ALMOXARIFADO E
             WHERE V.ID_CAMARA = C.ID_CAMARA (+)
               AND E.ID_ENDERECO_ALMOXARIFADO(+) = V.ID_ENDERECO_ALMOXARIFADO
               AND TRIM(SUBSTR(UPPER(E.DESCRICAO),C.POSICAO_NIVEL,C.TAMANHO_NIVEL)) = TRIM(UPPER(?1)))",
         {std::string(" b ")},
         {{"1"}}},
        // a table marked against two preserved tables joins after both
        {"SELECT LI.CODIGO_LINHA, CA.CODIGO_CAMARA FROM ORVEN_MAT.CAMARA CA, "
         "ORVEN.V_POSICAO_ETIQUETA V,"
         " ORVEN_VEN.LINHA LI WHERE CA.ID_CAMARA(+) = V.ID_CAMARA AND CA.NUMERO_CAMARA(+) = "
         "LI.SEQUENCIAL_LINHA"
         " AND LI.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA AND V.ID IN (1, 6) ORDER BY V.ID",
         {},
         {{"L1", "110"}, {"L1", "null"}}},
        // (+) inside a subquery belongs to the subquery's level
        {"SELECT V.ID FROM ORVEN.V_POSICAO_ETIQUETA V WHERE EXISTS (SELECT 1 FROM ORVEN_VEN.LINHA "
         "L,"
         " ORVEN_MAT.CAMARA C WHERE L.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA AND C.ID_CAMARA(+) = "
         "V.ID_CAMARA"
         " AND C.ID_CAMARA IS NULL) ORDER BY V.ID",
         {},
         {{"2"}, {"3"}, {"5"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];
}

// qryLinhaAbate's three branches: side 1 or no quartering, side 2 (its side-B
// slaughter line through an expression), and 'G' rows through the chain NA(+) -> LA(+).
const char *qryLinhaAbateBranches = R"(
SELECT V.ID, LA.DESCRICAO LINHA_ABATE, QC.DESCRICAO DESC_CLASSIFICACAO, CA.CODIGO_CAMARA
  FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.ALMOXARIFADO A, ORVEN_VEN.LINHA LI, ORVEN_MAT.CAMARA CA,
       ORVEN_PCP.QUARTEIO Q, ORVEN_PEC.REGISTRO_ABATE R, ORVEN_PEC.LINHA_ABATE LA,
       ORVEN_PEC.CARCACA_PESAGEM CP, ORVEN_PEC.QUALIDADE_CARCACA QC
 WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA
   AND V.ID_CAMARA = CA.ID_CAMARA (+) AND V.TIPO = 'E'
   AND V.ID = Q.ID_LOTE_ENTRADA (+)
   AND nvl(q.banda,1) = 1
   AND Q.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE (+)
   AND R.ID_LINHA_ABATE = LA.ID_LINHA_ABATE (+)
   AND CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM
   AND CP.ID_QUALIDADE_CARCACA = QC.ID_QUALIDADE_CARCACA
UNION ALL
SELECT V.ID, LA.DESCRICAO, QC.DESCRICAO, CA.CODIGO_CAMARA
  FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.ALMOXARIFADO A, ORVEN_VEN.LINHA LI, ORVEN_MAT.CAMARA CA,
       ORVEN_PCP.QUARTEIO Q, ORVEN_PEC.REGISTRO_ABATE R, ORVEN_PEC.LINHA_ABATE LA,
       ORVEN_PEC.CARCACA_PESAGEM CP, ORVEN_PEC.QUALIDADE_CARCACA QC
 WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA
   AND V.ID_CAMARA = CA.ID_CAMARA (+) AND V.TIPO = 'E'
   AND V.ID = Q.ID_LOTE_ENTRADA
   AND Q.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
   AND q.banda = 2
   AND nvl(R.ID_LINHA_ABATE_B, R.ID_LINHA_ABATE) = LA.ID_LINHA_ABATE (+)
   AND CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM
   AND CP.ID_QUALIDADE_CARCACA = QC.ID_QUALIDADE_CARCACA
UNION ALL
SELECT V.ID, LA.DESCRICAO, QC.DESCRICAO, CA.CODIGO_CAMARA
  FROM ORVEN.V_POSICAO_ETIQUETA V, ORVEN_MAT.ALMOXARIFADO A, ORVEN_VEN.LINHA LI, ORVEN_MAT.CAMARA CA,
       ORVEN_PEC.NOMENCLATURA_ABATE NA, ORVEN_PEC.LINHA_ABATE LA, ORVEN_PEC.QUALIDADE_CARCACA QC
 WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA
   AND V.ID_CAMARA = CA.ID_CAMARA (+) AND V.TIPO = 'G'
   AND V.ID_NOMENCLATURA_ABATE = NA.ID_NOMENCLATURA_ABATE (+)
   AND NA.ID_LINHA_ABATE = LA.ID_LINHA_ABATE (+)
   AND V.ID_QUALIDADE_CARCACA = QC.ID_QUALIDADE_CARCACA
)";

// Tables without alias, columns without table, and the forms Oracle refuses.
TEST_F(OracleTranslator, OuterJoinsOfAnyForm)
{
    // X and TA_ID without a table name can be placed only by looking at the columns of the tables,
    // which is how their (+) finds TB. With B.X(+) = 2 the row of TA 1 stays with null, as its
    // only partner has X = 1. The same kind of test without (+) runs after the join and removes
    // the unmatched row 3. A marker in a query of one table has nothing to join, so ID(+) = 1 is a
    // plain filter.
    const std::vector<RowsCase> cases = {
        {"SELECT TA.ID, TB.X FROM TA, TB WHERE TA.ID = TB.TA_ID(+) AND TB.X(+) = 1 ORDER BY TA.ID",
         {},
         {{"1", "1"}, {"2", "1"}, {"3", "null"}}},
        {"SELECT A.ID, X FROM TA A, TB WHERE A.ID = TA_ID(+) ORDER BY A.ID, X",
         {},
         {{"1", "1"}, {"2", "1"}, {"2", "2"}, {"3", "null"}}},
        {"SELECT A.ID, B.X FROM TA A, TB B WHERE A.ID = B.TA_ID(+) AND X(+) = ?1 ORDER BY 1",
         {2LL},
         {{"1", "null"}, {"2", "2"}, {"3", "null"}}},
        {"SELECT A.ID, S.N FROM TA A, (SELECT TA_ID, COUNT(*) N FROM TB GROUP BY TA_ID) S"
         " WHERE S.TA_ID(+) = A.ID ORDER BY 1",
         {},
         {{"1", "1"}, {"2", "2"}, {"3", "null"}}},
        // a condition on the outer table without (+) makes the join inner, as on Oracle
        {"SELECT A.ID, B.X FROM TA A, TB B WHERE A.ID = B.TA_ID(+) AND B.X = 1 ORDER BY 1",
         {},
         {{"1", "1"}, {"2", "1"}}},
        {"SELECT ID FROM TA WHERE ID(+) = 1", {}, {{"1"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];

    // The complete message is compared, code and text. In the ORA-01416 case each table is marked
    // as optional against the other, so neither could be joined first. In the ORA-00918 case TA_ID
    // exists in both B and C, and the marker cannot be given to either.
    const std::vector<std::pair<const char *, const char *>> refused = {
        {"SELECT 1 FROM TA A, TB B WHERE A.ID = B.TA_ID(+) OR B.X(+) = 1",
         "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        {"SELECT 1 FROM TA A, TB B WHERE A.ID = B.TA_ID(+) AND B.X(+) IN (1, 2)",
         "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        {"SELECT 1 FROM TA A, TB B WHERE A.ID(+) = B.TA_ID AND B.X(+) = A.ID",
         "ORA-01416: two tables cannot be outer-joined to each other"},
        {"SELECT 1 FROM TA A JOIN TB B ON A.ID = B.TA_ID WHERE B.X(+) = 1",
         "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
        {"SELECT 1 FROM TA A, TB B WHERE A.ID(+) = B.X(+)",
         "ORA-01468: a predicate may reference only one outer-joined table"},
        {"SELECT B.X(+) FROM TB B", "ORA-30563: outer join operator (+) is not allowed here"},
        {"SELECT 1 FROM TA A, TB B, TB C WHERE A.ID = TA_ID(+)",
         "ORA-00918: column ambiguously defined"},
        {"SELECT 1 FROM TA A, TB B WHERE A.ID = NOPE(+)",
         "ORA-00904: \"NOPE\": invalid identifier"},
    };
    for (const auto &[oracle, expected] : refused)
        EXPECT_EQ(errorOf(oracle), expected) << oracle;
}

TEST_F(OracleTranslator, SlaughterClassificationBranches)
{
    // Label 2 has no quartering and passes nvl(q.banda,1) = 1, but the later inner join on the
    // carcass compares with a null and drops it. Label 4 has no warehouse, and label 5 has no
    // quality, which is joined without (+). Label 3 takes its line from nvl(31, 30), the side-B
    // line.
    const Rows expected = {
        {"1", "Abate A", "Boa", "110"},    // side 1
        {"3", "Abate B", "Média", "null"}, // side 2: side-B line; chamber 99 unknown
        {"6", "null", "Média", "111"}};    // 'G': unknown nomenclature keeps the row
    // The compound query is wrapped in a subquery so that one ORDER BY sorts the rows of all three
    // branches.
    EXPECT_EQ(run(std::string("SELECT * FROM (") + qryLinhaAbateBranches + ") T ORDER BY 1"),
              expected);
}

// The rebuilt FROM lists must leave the planner its index lookups: only the
// stock view is scanned, every other table is reached through its key.
TEST_F(OracleTranslator, OuterJoinOrderKeepsIndexLookups)
{
    // SQLite writes SCAN for a table it reads through and SEARCH for one it reaches by a key or an
    // index. A join order that put a table before the one supplying its key would turn a SEARCH
    // into a SCAN and raise the count.
    const std::string p = plan(qryLinhaAbateBranches);
    size_t scans = 0;
    for (size_t at = p.find("SCAN "); at != std::string::npos; at = p.find("SCAN ", at + 1))
        ++scans;
    EXPECT_EQ(scans, 3u) << p; // V once per branch
    EXPECT_EQ(p.find("SCAN CP"), std::string::npos) << p;
}

// ----- Oracle's rules for texts, nulls and values -----------------------------

TEST_F(OracleTranslator, ExpressionsGiveOraclesResults)
{
    // Some results differ from plain SQLite. 8 / 3 * 3 is 8, where integer division would give 6.
    // DECODE treats two nulls as equal. In TYPEOF(DECODE(?1, 1, 'A', 2)) the first result is a
    // text, so the 2 that is picked becomes a text too. The caption "( 01)" has its blank from the
    // sign position of TO_CHAR(1, '09'). When ?1 is 0 no company matches and the second branch of
    // the UNION ALL supplies the caption. The window sum for chamber 10 is 20 + 7 = 27.
    const std::vector<RowsCase> cases = {
        {"select user \"USER\" from dual", {}, {{"ALICE"}}},
        {"SELECT TRIM(USER) FROM DUAL", {}, {{"ALICE"}}},
        {"SELECT 'a' || NULL || 'b', NULL || NULL, 'x' || '' FROM DUAL", {}, {{"ab", "null", "x"}}},
        {"SELECT NVL('', 'vazio'), NVL2(NULL, 1, 2) FROM DUAL", {}, {{"vazio", "2"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE '' IS NULL", {}, {{"1"}}},
        {"SELECT DECODE(NULL, NULL, 'nulo', 'outro'), DECODE(2, 1, 'um', 2, 'dois'), DECODE(3, 1, "
         "'um') FROM DUAL",
         {},
         {{"nulo", "dois", "null"}}},
        {"SELECT TYPEOF(DECODE(?1, 1, 'A', 2)) FROM DUAL", {5LL}, {{"text"}}},
        {"SELECT UPPER('ação'), LOWER('ÇÃO') FROM DUAL", {}, {{"AÇÃO", "ção"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE 'ABC' LIKE 'a%'", {}, {{"0"}}},
        {"SELECT LPAD(7, 10, 0), SUBSTR('abcdef', -2), TO_CHAR(1, '09') FROM DUAL",
         {},
         {{"0000000007", "ef", " 01"}}},
        {"SELECT GREATEST(1, 3, 2), LEAST(1, NULL), MOD(7, 2), ABS(-2), FLOOR(2.5), CEIL(2.5) FROM "
         "DUAL",
         {},
         {{"3", "null", "1", "2", "2", "3"}}},
        {"SELECT CASE WHEN 1 = 1 THEN 'sim' ELSE 'não' END FROM DUAL", {}, {{"sim"}}},
        {"SELECT 8 / 3 * 3, 7 - 2 - 1, 2 * (3 + 1) FROM DUAL", {}, {{"8", "4", "8"}}},
        {"SELECT D.DUMMY FROM DUAL D", {}, {{"X"}}},
        // USER is the pseudo-column only when it is not a column of a table
        {"SELECT T.USER, T.\"USER\", USER FROM (SELECT 'x' \"USER\" FROM DUAL) T",
         {},
         {{"x", "x", "ALICE"}}},
        // the company caption of the summary queries
        {"SELECT (SELECT '(' || TO_CHAR(CODIGO_EMPRESA,'09') || ') - ' || RAZAO_SOCIAL FROM "
         "ORVEN_FIS.EMPRESA"
         " WHERE CODIGO_EMPRESA = ?1 UNION ALL SELECT '(0) - Todas ' FROM DUAL WHERE ?1 = 0) "
         "P_EMPRESA FROM DUAL",
         {1LL},
         {{"( 01) - Frigorífico Um"}}},
        {"SELECT (SELECT '(' || TO_CHAR(CODIGO_EMPRESA,'09') || ') - ' || RAZAO_SOCIAL FROM "
         "ORVEN_FIS.EMPRESA"
         " WHERE CODIGO_EMPRESA = ?1 UNION ALL SELECT '(0) - Todas ' FROM DUAL WHERE ?1 = 0) "
         "P_EMPRESA FROM DUAL",
         {0LL},
         {{"(0) - Todas "}}},
        // a table without alias answers to its bare name
        {"select RAZAO_SOCIAL NOME from ORVEN_FIS.EMPRESA WHERE Codigo_Empresa=?1",
         {1.0},
         {{"Frigorífico Um"}}},
        {"SELECT EMPRESA.RAZAO_SOCIAL FROM ORVEN_FIS.EMPRESA", {}, {{"Frigorífico Um"}}},
        // a comment holding a switched-off block with "::" and a parameter name
        {"SELECT V.ID FROM ORVEN.V_POSICAO_ETIQUETA V WHERE V.ID < 3 /*P_LINHA(R) AND "
         "V.SEQUENCIAL_LINHA = "
         "::P_LINHA P_LINHA(R)*/ -- fim\n ORDER BY V.ID",
         {},
         {{"1"}, {"2"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA MINUS SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA "
         "WHERE ID > 1",
         {},
         {{"1"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ROWNUM = 1", {}, {{"1"}}},
        // Oracle sorts nulls last going up and first going down
        {"SELECT ID_CAMARA FROM ORVEN.V_POSICAO_ETIQUETA WHERE TIPO = 'G' ORDER BY ID_CAMARA",
         {},
         {{"11"}, {"null"}}},
        {"SELECT ID_CAMARA FROM ORVEN.V_POSICAO_ETIQUETA WHERE TIPO = 'G' ORDER BY 1 DESC",
         {},
         {{"null"}, {"11"}}},
        {"SELECT COUNT(*) FROM (SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ROWNUM <= ?1)",
         {4LL},
         {{"4"}}},
        {"SELECT ID, SUM(PESO) OVER (PARTITION BY ID_CAMARA) FROM ORVEN.V_POSICAO_ETIQUETA WHERE "
         "ID_CAMARA = 10"
         " ORDER BY ID",
         {},
         {{"1", "27"}, {"4", "27"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];
}

// Where SQLite would answer something, Oracle raises an error, and the
// other way round.
TEST_F(OracleTranslator, DivisionSubqueriesAndLiteralsAsOracle)
{
    // SQLite would divide two integers as integers and give 0 for 1 / 2. Two literals compare with
    // trailing blanks ignored, so 'a' equals 'a  ', but the TIPO column is compared exactly and
    // finds nothing for 'E '. A scalar subquery without a row is null, with or without a reference
    // to the outer query.
    const std::vector<RowsCase> cases = {
        {"SELECT 1 / 2, 7 / ?1 FROM DUAL", {2LL}, {{"0.5", "3.5"}}},
        {"SELECT (SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = 3),"
         " (SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = 99) FROM DUAL",
         {},
         {{"3", "null"}}},
        {"SELECT L.SEQUENCIAL_LINHA, (SELECT V.ID FROM ORVEN.V_POSICAO_ETIQUETA V WHERE "
         "V.SEQUENCIAL_LINHA ="
         " L.SEQUENCIAL_LINHA AND V.PESO = 5) FROM ORVEN_VEN.LINHA L ORDER BY 1",
         {},
         {{"1", "null"}, {"2", "3"}}},
        {"SELECT (SELECT COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA), (SELECT 1 FROM DUAL) X FROM DUAL",
         {},
         {{"6", "1"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a' = 'a  '", {}, {{"1"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a ' < 'a'", {}, {{"0"}}},
        {"SELECT COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA WHERE TIPO = 'E '", {}, {{"0"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];

    // SQLite alone would answer null for a division by zero and take the first row of a scalar
    // subquery that returns several. The second case divides by a computed zero, ID - 1 with ID =
    // 1, so the check cannot rest on the literal alone.
    const std::vector<std::pair<const char *, const char *>> refused = {
        {"SELECT 1 / 0 FROM DUAL", "ORA-01476: divisor is equal to zero"},
        {"SELECT ID / (ID - 1) FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = 1",
         "ORA-01476: divisor is equal to zero"},
        {"SELECT (SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA) FROM DUAL",
         "ORA-01427: single-row subquery returns more than one row"},
        {"SELECT 1 FROM DUAL WHERE 3 = (SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE TIPO = 'G')",
         "ORA-01427: single-row subquery returns more than one row"},
    };
    for (const auto &[oracle, expected] : refused)
        EXPECT_EQ(errorOf(oracle), expected) << oracle;
}

// A text meets a number: Oracle converts the text to a number (and refuses
// one that is none); DECODE compares in the type of its first search value.
TEST_F(OracleTranslator, ImplicitConversionBothWays)
{
    // Compared with the number 10, the code '010' of label 6 counts as well. A comma in a text is
    // a decimal sign, so 2 * '1,5' is 3. The last DECODE finds no match, takes its default '07'
    // and converts it to 7 because the first result is a number; plus 1 that is 8. The DECODE
    // before it returns 5 and must leave 'abc' alone, while the refused list below has the case
    // where 'abc' is the branch taken.
    const std::vector<RowsCase> cases = {
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE CODIGO_PRODUTO = 10 ORDER BY ID",
         {},
         {{"1"}, {"3"}, {"4"}, {"6"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE 12 <= CODIGO_PRODUTO ORDER BY ID",
         {},
         {{"5"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = '3'", {}, {{"3"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE '010' = 10", {}, {{"1"}}},
        {"SELECT '10' + 1, 2 * '1,5', - '3', SUBSTR('x12', 2) + 1, '4' / '2' FROM DUAL",
         {},
         {{"11", "3", "-3", "13", "2.0"}}},
        {"SELECT DECODE(CODIGO_PRODUTO, 10, 'dez', 'outro') FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID "
         "IN (5, 6)"
         " ORDER BY ID",
         {},
         {{"outro"}, {"dez"}}},
        {"SELECT DECODE(10, '10', 'sim', 'não'), DECODE(2.50, '2.5', 'sim', 'não') FROM DUAL",
         {},
         {{"sim", "sim"}}},
        // every result takes the first one's type; a branch not taken is never converted
        {"SELECT DECODE(1, 1, 5, 'abc'), DECODE(2, 1, 5, SUBSTR('x07', 2)) + 1 FROM DUAL",
         {},
         {{"5", "8"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];

    // columns typed by the schema: a number column beside a text, a text column in arithmetic
    EXPECT_EQ(run("SELECT COD + 1 FROM TB WHERE TA_ID = 1"), (Rows{{"11"}}));
    // The error depends on the data for the columns: COD * 2 and SUM(COD) fail because one row of
    // TB holds 'abc'. The query above reads only the row with '010' and succeeds.
    for (const char *refused :
         {"SELECT COUNT(*) FROM DUAL WHERE 'abc' = 10", "SELECT 'abc' + 1 FROM DUAL",
          "SELECT SUBSTR('abc', 2) * 2 FROM DUAL",
          "SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = 'x'", "SELECT COD * 2 FROM TB",
          "SELECT SUM(COD) FROM TB", "SELECT DECODE(2, 1, 5, 'abc') FROM DUAL"})
        EXPECT_EQ(errorOf(refused), "ORA-01722: invalid number") << refused;
}

// A text compared with a parameter compares as numbers when the value bound
// is a number ('010' = 10; a text that is not a number is ORA-01722), as
// texts when it is a text; the translation for texts keeps its plan.
TEST_F(OracleTranslator, TextComparedWithANumberParameter)
{
    // The declared types matter here: the translator reads them back from the schema and so knows
    // COD as a text column and ID as a number column.
    run("CREATE TABLE CODS (ID NUMBER, COD VARCHAR2(5))");
    for (const char *row : {"1, '010'", "2, '10'", "3, '7'"})
        run(std::string("INSERT INTO CODS (ID, COD) VALUES (") + row + ")");
    // With a number bound, '010' and '10' are both 10. As texts they differ, and '010' sorts
    // before '1', which is why COD > '1' finds only '10' and '7'. A computed text follows the same
    // rule: COD || '' < 9 compares 10, 10 and 7 with 9 and leaves row 3. In the case with ?2
    // before ?1, COD is compared with 8 and ID with 3, so values go by number and not by place in
    // the text. A null parameter matches no row.
    const std::vector<RowsCase> cases = {
        {"SELECT ID FROM CODS WHERE COD = ?1 ORDER BY 1", {10LL}, {{"1"}, {"2"}}},
        {"SELECT ID FROM CODS WHERE ?1 = COD ORDER BY 1", {10.0}, {{"1"}, {"2"}}},
        {"SELECT ID FROM CODS WHERE COD = ?1", {std::string("010")}, {{"1"}}},
        {"SELECT ID FROM CODS WHERE COD = ?1", {std::string("10")}, {{"2"}}},
        {"SELECT ID FROM CODS WHERE COD = ?1", {std::monostate{}}, {}},
        {"SELECT ID FROM CODS WHERE COD || '' < ?1 ORDER BY 1", {9LL}, {{"3"}}},
        {"SELECT ID FROM CODS WHERE COD > ?1 ORDER BY 1", {std::string("1")}, {{"2"}, {"3"}}},
        {"SELECT ID FROM CODS WHERE COD <> ?1 ORDER BY 1", {10.5}, {{"1"}, {"2"}, {"3"}}},
        {"SELECT ID FROM CODS WHERE COD >= ?2 AND ID <= ?1 ORDER BY 1", {3LL, 8LL}, {{"1"}, {"2"}}},
        // a number column beside a text parameter already compares as numbers
        {"SELECT ID FROM CODS WHERE ID = ?1", {std::string("02")}, {{"2"}}},
        // BETWEEN and IN lists compare as their comparisons do
        {"SELECT ID FROM CODS WHERE COD BETWEEN ?1 AND ?2 ORDER BY 1",
         {5LL, 10LL},
         {{"1"}, {"2"}, {"3"}}},
        {"SELECT ID FROM CODS WHERE COD BETWEEN ?1 AND ?2 ORDER BY 1",
         {std::string("1"), std::string("5")},
         {{"2"}}}, // as texts: '010' < '1'
        {"SELECT ID FROM CODS WHERE COD IN (?1, ?2) ORDER BY 1",
         {10LL, 7LL},
         {{"1"}, {"2"}, {"3"}}},
        {"SELECT ID FROM CODS WHERE COD NOT IN (?1) ORDER BY 1", {10LL}, {{"3"}}},
        {"SELECT ID FROM CODS WHERE COD IN (?1) ORDER BY 1", {std::string("010")}, {{"1"}}},
        // DECODE compares in the type of its first search value
        {"SELECT ID FROM CODS WHERE DECODE(COD, ?1, 1, 0) = 1 ORDER BY 1", {10LL}, {{"1"}, {"2"}}},
        {"SELECT ID FROM CODS WHERE DECODE(COD, ?1, 1, 0) = 1 ORDER BY 1",
         {std::string("10")},
         {{"2"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle, c.params).statements[0];

    // Only parameters compared with a text are reported, by their number from 1. ?2 stands beside
    // the number column ID and is left out, because that comparison is numeric already.
    EXPECT_EQ(translate("SELECT ID FROM CODS WHERE COD = ?1 AND ID = ?2").textComparedParams,
              std::vector<int>{1});
    // bound to a text, the statement is the one without conversions
    EXPECT_EQ(translate("SELECT ID FROM CODS WHERE COD = ?1", {std::string("10")}).statements,
              translate("SELECT ID FROM CODS WHERE COD = ?1").statements);
    // This row has to come after the cases above: from here on, comparing COD with a bound number
    // meets 'abc' and ends in ORA-01722. With a text bound nothing is converted, and the row is
    // found like the others.
    run("INSERT INTO CODS (ID, COD) VALUES (4, 'abc')");
    EXPECT_EQ(errorOf("SELECT ID FROM CODS WHERE COD = ?1", {10LL}), "ORA-01722: invalid number");
    EXPECT_EQ(errorOf("SELECT ID FROM CODS WHERE DECODE(COD, ?1, 1, 0) = 1", {10LL}),
              "ORA-01722: invalid number");
    EXPECT_EQ(run("SELECT ID FROM CODS WHERE COD = ?1", {std::string("abc")}), (Rows{{"4"}}));
}

// A DECODE of a parameter against literals, in a condition, is the branch
// the bound value picks when that is a literal of the DECODE's own type:
// "CANCELADO = 0" lets an index serve where the CASE could not. Elsewhere
// (select list, GROUP BY, ORDER BY, where a literal reads as a position)
// and where the branch is a column or parameter, the CASE stays. Either
// way the rows are the CASE's.
TEST_F(OracleTranslator, KnownDecodeParametersFoldInConditions)
{
    // CANCELADO is NOT NULL, so when the DECODE picks the column itself the condition CANCELADO =
    // CANCELADO is true for every row.
    run("CREATE TABLE CX (ID NUMBER, CANCELADO INTEGER NOT NULL, TIPO CHAR(1))");
    // SQLite uses a partial index only when it can see that the query's condition implies the
    // index's own. CANCELADO = 0 does, but a comparison with a CASE expression does not, so this
    // index shows whether the DECODE was folded.
    run("CREATE INDEX CX_ESTOQUE ON CX (TIPO) WHERE CANCELADO = 0");
    for (const char *row : {"1, 0, 'E'", "2, 1, 'E'", "3, 0, 'G'", "4, 2, 'E'"})
        run(std::string("INSERT INTO CX (ID, CANCELADO, TIPO) VALUES (") + row + ")");
    // For ?1 = 1 the condition keeps every row. For any other value, null included, the default
    // makes it CANCELADO = 0, which rows 1 and 3 meet.
    const std::string flag =
        "SELECT ID FROM CX WHERE CANCELADO = DECODE(?1, 1, CANCELADO, 0) ORDER BY ID";
    // Here the search value is a text, so the bound value has to be a text to pick a branch by
    // folding. With the number 1 bound the CASE decides and takes the default 'G'.
    const std::string kind = "SELECT ID FROM CX WHERE TIPO = DECODE(?1, 'A', 'E', 'G') ORDER BY ID";
    // DECODE(?1, 1, 1) with 0 bound has no match and no default, so the result is null and no row
    // passes. In the ORDER BY case the DECODE gives the constant 2, which sorts nothing, and ID
    // decides the order. Were it folded to a bare 2, SQLite would sort by the second column, -ID,
    // and return 4, 3, 2, 1.
    const std::vector<RowsCase> cases = {
        {flag, {0LL}, {{"1"}, {"3"}}},
        {flag, {1LL}, {{"1"}, {"2"}, {"3"}, {"4"}}},
        {flag, {1.0}, {{"1"}, {"2"}, {"3"}, {"4"}}},
        {flag, {2LL}, {{"1"}, {"3"}}},
        {flag, {std::monostate{}}, {{"1"}, {"3"}}},
        {flag, {std::string("")}, {{"1"}, {"3"}}}, // '' is null
        {kind, {std::string("A")}, {{"1"}, {"2"}, {"4"}}},
        {kind, {std::string("B")}, {{"3"}}},
        {kind, {1LL}, {{"3"}}},
        {"SELECT ID FROM CX WHERE CANCELADO = DECODE(?1, 1, 1) ORDER BY ID", {0LL}, {}},
        {"SELECT ID FROM CX WHERE CANCELADO = DECODE(?1, 0, 0, 1, 2) ORDER BY ID", {1LL}, {{"4"}}},
        // a column or parameter picked: the CASE, which compares as DECODE's type
        {"SELECT ID FROM CX WHERE TIPO = DECODE(?1, 1, TIPO, ?2) ORDER BY ID",
         {0LL, std::string("G")},
         {{"3"}}},
        // a literal in GROUP BY or ORDER BY would read as a column's position
        {"SELECT COUNT(*) FROM CX GROUP BY DECODE(?1, 1, ID, 0)", {0LL}, {{"4"}}},
        {"SELECT ID, -ID FROM CX ORDER BY DECODE(?1, 1, ID, 2), ID",
         {0LL},
         {{"1", "-1"}, {"2", "-2"}, {"3", "-3"}, {"4", "-4"}}},
        {"SELECT ID, DECODE(?1, 1, 'x', 'y') FROM CX WHERE ID = 1", {1LL}, {{"1", "x"}}},
        // inside a subquery of a condition too
        {"SELECT COUNT(*) FROM CX WHERE ID IN (SELECT ID FROM CX WHERE CANCELADO = DECODE(?1, 1, "
         "CANCELADO, 0))",
         {0LL},
         {{"2"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle, c.params).statements[0];

    // Folded where known and exact: the partial index serves.
    const std::string stock =
        "SELECT ID FROM CX WHERE CANCELADO = DECODE(?1, 1, CANCELADO, 0) AND TIPO = 'E'";
    // With 0 bound the plan names the partial index; without a value the CASE stays and the index
    // is out of reach.
    EXPECT_NE(plan(stock, {0LL}).find("CX_ESTOQUE"), std::string::npos) << plan(stock, {0LL});
    EXPECT_EQ(plan(stock).find("CX_ESTOQUE"), std::string::npos);
    // Both 0 and 5 fall to the default and give the same SQL, so the text depends on the branch
    // and not on the value itself. 1 picks a column instead of a literal and gives another
    // statement.
    EXPECT_EQ(translate(stock, {0LL}).statements, translate(stock, {5LL}).statements);
    EXPECT_NE(translate(stock, {0LL}).statements, translate(stock, {1LL}).statements);
    // In a select list the CASE stays (the column keeps its type).
    EXPECT_NE(translate("SELECT DECODE(?1, 1, 'x', 'y') FROM CX", {1LL}).statements[0].find("CASE"),
              std::string::npos);

    // Which parameters fold: one kind of literal per parameter.
    const Translation mixed =
        translate("SELECT ID FROM CX WHERE CANCELADO = DECODE(?1, 1, 0, 1)"
                  " AND TIPO = DECODE(?1, 'A', 'E', 'G') AND ID = DECODE(?2, 1, 1, 2)");
    // ?1 is searched for as the number 1 in one DECODE and as the text 'A' in the other, so no
    // single kind of literal fits it and it is left out. ?2 meets only numbers and is the one that
    // remains.
    ASSERT_EQ(mixed.decodedParams.size(), 1u);
    EXPECT_EQ(mixed.decodedParams[0].number, 2);

    // expected is the position of the matching literal counted from 0, -1 when none matches, or -2
    // when the value is of another kind than the literals. Null and the empty text give -1, as
    // they equal neither literal. A text "1" against number literals, a date, or a number against
    // text literals gives -2, even where a conversion would make the two equal.
    struct MatchCase {
        bool numbers;
        Value value;
        int expected;
    };
    const std::vector<MatchCase> matches = {
        {true, Value::integer(1), 1},  {true, Value::number(1.0), 1},  {true, Value::integer(0), 0},
        {true, Value::integer(7), -1}, {true, Value::null(), -1},      {true, Value::text(""), -1},
        {true, Value::text("1"), -2},  {true, Value::date(46000), -2}, {false, Value::text("1"), 1},
        {false, Value::text("E"), -1}, {false, Value::integer(1), -2},
    };
    for (const MatchCase &m : matches) {
        DecodedParam p;
        p.number = 1;
        p.numbers = m.numbers;
        // With these two literals the position happens to be the same as the digit: a bound 1
        // matches "1" at position 1, and 1.0 matches it too.
        p.literals = {"0", "1"};
        EXPECT_EQ(decodeMatch(p, m.value), m.expected) << m.value.toText();
    }
}

// A computed column of a view has no declared type: in arithmetic it is
// read as Oracle reads it, a number passed through and a text converted,
// never a text that is not a number counted as 0.
TEST_F(OracleTranslator, ColumnsOfUnknownTypeInArithmetic)
{
    // T is a text, N a number and Z a null, all computed, so SQLite reports no declared type for
    // them and the translator cannot choose a conversion from the schema. The decision has to be
    // made for each value when the query runs.
    run("CREATE VIEW V_CALC AS SELECT TA_ID, COD || '' AS T, X * 2 AS N, NULL AS Z FROM TB");
    // For TA_ID = 1 the table holds '010' and 1, so T is '010' and N is 2: T + 1 is 11, and N - T
    // is -8. Over all rows N is 2, 4 and 2, and the sum of N + 1 is 3 + 5 + 3 = 11. Without
    // arithmetic T stays a text, so comparing it with 'abc' raises no error.
    const std::vector<RowsCase> cases = {
        {"SELECT N + 1, T + 1, -T, T * 2 FROM V_CALC WHERE TA_ID = 1",
         {},
         {{"3", "11", "-10", "20"}}},
        {"SELECT Z + 1, N / 2, W.N - W.T FROM V_CALC W WHERE TA_ID = 1",
         {},
         {{"null", "1.0", "-8"}}},
        {"SELECT SUM(N + 1) FROM V_CALC", {}, {{"11"}}},
        {"SELECT Y FROM (SELECT T + 0 Y FROM V_CALC WHERE N = 4)", {}, {{"10"}}},
        // a text compared without arithmetic keeps its value
        {"SELECT COUNT(*) FROM V_CALC WHERE T = 'abc'", {}, {{"1"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];
    // These queries have no WHERE, so they reach the row whose T is 'abc'. SQLite on its own would
    // count that text as 0 and give an answer.
    for (const char *refused : {"SELECT T + 1 FROM V_CALC", "SELECT -T FROM V_CALC",
                                "SELECT N * T FROM V_CALC", "SELECT T / 2 FROM V_CALC"})
        EXPECT_EQ(errorOf(refused), "ORA-01722: invalid number") << refused;
}

// NUMBER arithmetic is decimal on Oracle; sums of many decimals are exact.
TEST_F(OracleTranslator, DecimalArithmeticAndSums)
{
    // The same decimals are stored once in a NUMBER and once in a text column, so that SUM can be
    // checked on both.
    run("CREATE TABLE PESOS (P NUMBER, T VARCHAR2(10))");
    run("INSERT INTO PESOS (P, T) VALUES (0.1, '0.1')");
    run("INSERT INTO PESOS (P, T) VALUES (0.2, '0.2')");
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004 and would not equal 0.3. The
    // product 121932631112635269 is far above 2^53, about 9.007e15, beyond which a double no
    // longer holds each whole number, so it has to be computed without going through one. A sum of
    // integers stays an integer, and a sum of nothing but nulls is null.
    const std::vector<RowsCase> cases = {
        {"SELECT COUNT(*) FROM DUAL WHERE 0.1 + 0.2 = 0.3", {}, {{"1"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE ?1 * 3 = 0.3", {0.1}, {{"1"}}},
        {"SELECT SUM(P), SUM(T), COUNT(*) FROM PESOS HAVING SUM(P) = 0.3",
         {},
         {{"0.3", "0.3", "2"}}},
        {"SELECT SUM(P) OVER (ORDER BY P) FROM PESOS ORDER BY P", {}, {{"0.1"}, {"0.3"}}},
        {"SELECT AVG(P) * 3 FROM PESOS", {}, {{"0.45"}}},
        {"SELECT 123456789 * 987654321, 1 / 3 * 3 FROM DUAL", {}, {{"121932631112635269", "1"}}},
        {"SELECT SUM(ID), TYPEOF(SUM(ID)), SUM(NULL) FROM ORVEN.V_POSICAO_ETIQUETA",
         {},
         {{"21", "integer", "null"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];
    // Added after the cases above because SUM(T) succeeds only as long as each T is a number.
    run("INSERT INTO PESOS (P, T) VALUES (1, 'abc')");
    EXPECT_EQ(errorOf("SELECT SUM(T) FROM PESOS"), "ORA-01722: invalid number");
}

TEST_F(OracleTranslator, FunctionsAndFormsOfOracle)
{
    // Both dates of MONTHS_BETWEEN are the last day of their month, which counts as exactly one
    // month. In TRANSLATE the '-' has no counterpart in the shorter third argument and is removed.
    // ID > ANY (4, 5) means greater than the smaller value, so 5 and 6 pass. The last two cases
    // compare the clock with a date that went through text and with one built up from fractions of
    // a day, where a tiny binary difference would break the equality.
    const std::vector<RowsCase> cases = {
        {"SELECT EXTRACT(YEAR FROM SYSDATE), EXTRACT(month FROM TO_DATE('05/02/2026', "
         "'DD/MM/YYYY')) FROM DUAL",
         {},
         {{"2026", "2"}}},
        {"SELECT MONTHS_BETWEEN(TO_DATE('31/03/2026', 'DD/MM/YYYY'), TO_DATE('28/02/2026', "
         "'DD/MM/YYYY')),"
         " TRANSLATE('a-b-c', 'abc-', 'xyz') FROM DUAL",
         {},
         {{"1", "xyz"}}},
        {"SELECT q'[it's]', Q'{a}b}', q'!x!' FROM DUAL", {}, {{"it's", "a}b", "x"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID > ANY (4, 5) ORDER BY ID",
         {},
         {{"5"}, {"6"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID >= ALL (SELECT ID FROM "
         "ORVEN.V_POSICAO_ETIQUETA)",
         {},
         {{"6"}}},
        {"SELECT COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA V WHERE V.ID = SOME (SELECT "
         "L.SEQUENCIAL_LINHA"
         " FROM ORVEN_VEN.LINHA L)",
         {},
         {{"2"}}},
        // ALL of nothing is true; ALL of a null is not
        {"SELECT COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID > ALL (SELECT ID FROM "
         "ORVEN.V_POSICAO_ETIQUETA"
         " WHERE ID > 99)",
         {},
         {{"6"}}},
        {"SELECT COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID > ALL (1, NULL)", {}, {{"0"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE SYSDATE = TO_DATE(TO_CHAR(SYSDATE, 'DD/MM/YYYY "
         "HH24:MI:SS'),"
         " 'DD/MM/YYYY HH24:MI:SS')",
         {},
         {{"1"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE TRUNC(SYSDATE) + 1 / 24 + 7 / 24 = SYSDATE", {}, {{"1"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];
    EXPECT_EQ(errorOf("SELECT EXTRACT(HOUR FROM SYSDATE) FROM DUAL"),
              "ORA-30076: invalid extract field for extract source");
    EXPECT_EQ(errorOf("SELECT q'[x' FROM DUAL"),
              "ORA-01756: quoted string not properly terminated");
}

// Calls written with keywords are read as they stand and take their plain
// form in the call rewriting.
TEST_F(OracleTranslator, CallsWrittenWithKeywordsTakeTheirPlainForm)
{
    // Here the SQL itself is compared, so a change in the wording of the translation has to be
    // repeated in these texts. The keyword forms swap their operands: TRIM(LEADING '0' FROM x)
    // becomes ora_ltrim(x, '0'), and a missing character becomes an explicit blank. Each result
    // column gets an alias made of the source text in upper case without its blanks. CAST to DATE
    // gives REAL, as dates are day numbers.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SELECT TRIM(LEADING '0' FROM CODIGO_PRODUTO), TRIM(TRAILING FROM CODIGO_PRODUTO),"
         " TRIM(BOTH 'x' FROM CODIGO_PRODUTO), TRIM('x' FROM CODIGO_PRODUTO), trim(CODIGO_PRODUTO)"
         " FROM ORVEN.V_POSICAO_ETIQUETA",
         "SELECT ora_ltrim(CODIGO_PRODUTO, '0') \"TRIM(LEADING'0'FROMCODIGO_PRODUTO)\","
         " ora_rtrim(CODIGO_PRODUTO, ' ') \"TRIM(TRAILINGFROMCODIGO_PRODUTO)\","
         " ora_trim(CODIGO_PRODUTO, 'x') \"TRIM(BOTH'x'FROMCODIGO_PRODUTO)\","
         " ora_trim(CODIGO_PRODUTO, 'x') \"TRIM('x'FROMCODIGO_PRODUTO)\","
         " ora_trim(CODIGO_PRODUTO) \"TRIM(CODIGO_PRODUTO)\""
         " FROM \"ORVEN.V_POSICAO_ETIQUETA\" V_POSICAO_ETIQUETA"},
        {"SELECT EXTRACT(month FROM DATA_PRODUCAO), CAST(PESO AS NUMBER(10, 2)), CAST(ID AS DATE),"
         " DATE '2026-12-15' FROM ORVEN.V_POSICAO_ETIQUETA",
         "SELECT ora_extract('MONTH', DATA_PRODUCAO) \"EXTRACT(MONTHFROMDATA_PRODUCAO)\","
         " CAST(PESO AS NUMERIC) \"CAST(PESOASNUMBER(10,2))\", CAST(ID AS REAL) \"CAST(IDASDATE)\","
         " ora_to_date('2026-12-15', 'YYYY-MM-DD') \"DATE'2026-12-15'\""
         " FROM \"ORVEN.V_POSICAO_ETIQUETA\" V_POSICAO_ETIQUETA"},
    };
    for (const auto &[oracle, sqlite] : cases)
        EXPECT_EQ(translate(oracle).statements[0], sqlite) << oracle;
    // Runs two of the forms as well, since the comparison above shows only how they are written
    // and not what they return.
    EXPECT_EQ(
        run("SELECT TRIM(LEADING '0' FROM '007'), EXTRACT(DAY FROM DATE '2026-12-15') FROM DUAL"),
        (Rows{{"7", "15"}}));
}

// Every built-in takes the argument counts of its registry row, aggregates
// and analytic functions as well.
TEST_F(OracleTranslator, BuiltinsTakeTheArgumentCountsOfTheirRow)
{
    // SQLite would accept the first two calls: COUNT() means COUNT(*) to it, and MAX with two
    // arguments is its scalar function for the greater value. The argument count therefore has to
    // be checked before SQLite sees the statement.
    EXPECT_EQ(errorOf("SELECT COUNT() FROM DUAL"), "ORA-00938: not enough arguments for function");
    EXPECT_EQ(errorOf("SELECT MAX(1, 2) FROM DUAL"), "ORA-00939: too many arguments for function");
    EXPECT_EQ(errorOf("SELECT SUM(ID, ID) FROM ORVEN.V_POSICAO_ETIQUETA"),
              "ORA-00939: too many arguments for function");
    EXPECT_EQ(errorOf("SELECT ROW_NUMBER(ID) OVER (ORDER BY ID) FROM ORVEN.V_POSICAO_ETIQUETA"),
              "ORA-00939: too many arguments for function");
    EXPECT_EQ(errorOf("SELECT LPAD('x') FROM DUAL"),
              "ORA-00938: not enough arguments for function");
}

// Statements Oracle refuses are refused with its error, not answered.
TEST_F(OracleTranslator, InvalidStatementsAreRefusedAsOracleRefusesThem)
{
    // The list starts with 0 and the loop adds 1 to 1000, which makes 1001 entries, one more than
    // the limit named in the error.
    std::string longList = "SELECT 1 FROM DUAL WHERE 1 IN (0";
    for (int i = 1; i <= 1000; ++i)
        longList += ", " + std::to_string(i);
    longList += ")";
    // SQLite would answer several of these. It allows a plain column beside an aggregate and takes
    // its value from some row of the group, it lets WHERE use an alias of the select list, and it
    // joins a number and a text in a UNION. The checks therefore belong to the translation, and a
    // statement that slips through appears as "no error".
    const std::vector<std::pair<std::string, const char *>> refused = {
        {"SELECT TIPO, COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA",
         "ORA-00937: not a single-group group function"},
        {"SELECT TIPO, ID, COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA GROUP BY TIPO",
         "ORA-00979: not a GROUP BY expression"},
        {"SELECT TIPO FROM ORVEN.V_POSICAO_ETIQUETA GROUP BY TIPO HAVING ID > 1",
         "ORA-00979: not a GROUP BY expression"},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE COUNT(*) > 1",
         "ORA-00934: group function is not allowed here"},
        {"SELECT 1 FROM DUAL UNION SELECT 'a' FROM DUAL",
         "ORA-01790: expression must have same datatype as corresponding expression"},
        {"SELECT 1, 2 FROM DUAL UNION ALL SELECT 1 FROM DUAL",
         "ORA-01789: query block has incorrect number of result columns"},
        {"SELECT CASE WHEN ID = 1 THEN 1 ELSE 'um' END FROM ORVEN.V_POSICAO_ETIQUETA",
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"SELECT CASE SUBSTR(TIPO, 1) WHEN 1 THEN 'x' END FROM ORVEN.V_POSICAO_ETIQUETA",
         "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA ORDER BY 2",
         "ORA-01785: ORDER BY item must be the number of a SELECT-list item"},
        {"SELECT ID * 2 DOBRO FROM ORVEN.V_POSICAO_ETIQUETA WHERE DOBRO > 4",
         "ORA-00904: \"DOBRO\": invalid identifier"},
        {longList, "ORA-01795: maximum number of expressions in a list is 1000"},
    };
    // Only the start of the text is printed, which keeps a failure of the 1001-entry list
    // readable.
    for (const auto &[oracle, expected] : refused)
        EXPECT_EQ(errorOf(oracle), expected) << oracle.substr(0, 120);

    // Still taken: grouped columns under either name, constants, aggregates of expressions.
    const std::vector<RowsCase> taken = {
        {"SELECT V.TIPO, 'x', COUNT(*) + 1, MAX(V.ID) - MIN(ID) FROM ORVEN.V_POSICAO_ETIQUETA V "
         "GROUP BY TIPO"
         " ORDER BY 1",
         {},
         {{"E", "x", "5", "3"}, {"G", "x", "3", "1"}}},
        {"SELECT TO_NUMBER(CODIGO_PRODUTO), COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA"
         " GROUP BY TO_NUMBER(CODIGO_PRODUTO) HAVING COUNT(*) > 1",
         {},
         {{"10", "4"}}},
        {"SELECT ID FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = 1 UNION SELECT NULL FROM DUAL ORDER "
         "BY 1",
         {},
         {{"1"}, {"null"}}},
    };
    for (const RowsCase &c : taken)
        EXPECT_EQ(run(c.oracle, c.params), c.expected) << c.oracle;
}

// Statements beyond the system's own texts, each with Oracle's documented
// answer or error.
TEST_F(OracleTranslator, OraclesAnswersBeyondTheSystemsTexts)
{
    // 46371 is Tuesday 15/12/2026. The next Sunday is therefore 20/12, and the next Monday is six
    // days away. Row 3 falls on Wednesday 16/12 at noon, five days before that Monday, so only row
    // 1 meets the condition with 6.
    run("CREATE TABLE T4 (ID NUMBER, X VARCHAR2(5), DATA_X DATE)");
    // Grouped by X the rows form three groups: 'a' with two rows, 'b' with one and null with one.
    // The nested aggregates work on these: the greatest count is 2, there are 3 counts, and the
    // highest IDs 2, 3 and 4 add up to 9, so SUM(MAX(ID)) + 1 is 10.
    for (const char *row : {"1, 'a', 46371", "2, 'a', NULL", "3, 'b', 46372.5", "4, NULL, NULL"})
        run(std::string("INSERT INTO T4 (ID, X, DATA_X) VALUES (") + row + ")");
    // When a null comes first in a DECODE the results are texts, and ID * 3 gives '3', '6', '9'
    // and '12': the maximum is '9', and without the first row the minimum is '12'. SUM reads them
    // as numbers again and gives 30. REMAINDER goes to the nearest multiple where MOD goes down:
    // 18 is nearer to 21 than to 14, hence -3. 3 / 2 lies halfway between 1 and 2 and takes the
    // even 2, hence -1.
    const std::vector<RowsCase> cases = {
        // the empty text is null: comparing it is unknown, even with itself
        {"SELECT COUNT(*) FROM DUAL WHERE '' = ''", {}, {{"0"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE '' <> 'a' OR 'a' = ''", {}, {{"0"}}},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a' = 'a  ' AND ' ' = '  '", {}, {{"1"}}},
        {"SELECT COUNT(*) FROM T4 WHERE X = ''", {}, {{"0"}}},
        // DECODE: a null first result makes the result text (compared as text)
        {"SELECT MAX(DECODE(ID, NULL, NULL, ID * 3)) FROM T4", {}, {{"9"}}},
        {"SELECT MIN(DECODE(ID, 1, '', ID * 3)) FROM T4", {}, {{"12"}}},
        {"SELECT MAX(DECODE(ID, 4, NULL, 1, 'x', 7)) FROM T4", {}, {{"x"}}},
        {"SELECT DECODE(ID, NULL, NULL, DATA_X) FROM T4 WHERE ID = 1", {}, {{"15/12/2026"}}},
        {"SELECT ID FROM T4 WHERE DECODE(ID, NULL, NULL, ID * 3) > '6' ORDER BY ID", {}, {{"3"}}},
        // ... which SUM, AVG and COUNT read back as numbers
        {"SELECT SUM(DECODE(ID, NULL, NULL, ID * 3)), SUM(DECODE(ID, 1, NULL, ID)),"
         " COUNT(DECODE(ID, 2, NULL, ID)) FROM T4",
         {},
         {{"30", "9", "3"}}},
        // DECODE with a number first, and CASE, take the type of their first non-null result
        {"SELECT MAX(DECODE(ID, 1, 0, NULL, NULL, ID * 3)) FROM T4", {}, {{"12"}}},
        {"SELECT MAX(CASE WHEN ID IS NULL THEN NULL ELSE ID * 3 END) FROM T4", {}, {{"12"}}},
        // a quoted name is exact; unquoted names are upper case
        {"SELECT \"ID\", id, T4.\"X\" FROM T4 WHERE \"ID\" = 1", {}, {{"1", "1", "a"}}},
        {"SELECT \"v\" FROM (SELECT ID \"v\" FROM T4) WHERE \"v\" = 2", {}, {{"2"}}},
        // GROUP BY a number groups by that constant: one group of every row
        {"SELECT COUNT(*) FROM T4 GROUP BY 1", {}, {{"4"}}},
        {"SELECT 1, COUNT(*) FROM T4 GROUP BY 1, -1", {}, {{"1", "4"}}},
        {"SELECT COUNT(*) FROM T4 WHERE ID > 9 GROUP BY 1", {}, {}},
        {"SELECT X, COUNT(*) FROM T4 GROUP BY X, 2 ORDER BY 1",
         {},
         {{"a", "2"}, {"b", "1"}, {"null", "1"}}},
        // MI: a trailing minus or blank, no sign position in front
        {"SELECT '[' || TO_CHAR(-12, '99MI') || '][' || TO_CHAR(12, '99MI') || '][' || TO_CHAR(-7, "
         "'9MI')"
         " || '][' || TO_CHAR(-5, '999MI') || ']' FROM DUAL",
         {},
         {{"[12-][12 ][7-][  5-]"}}},
        // the built-ins of the same families
        {"SELECT REMAINDER(18, 7), REMAINDER(ID, 2), MOD(ID, 2), BITAND(ID, 6), NANVL(ID, 0) FROM "
         "T4"
         " WHERE ID = 3",
         {},
         {{"-3", "-1", "1", "2", "3"}}},
        {"SELECT REMAINDER(NULL, 2), BITAND(5, NULL), NANVL(NULL, 1), NEXT_DAY(NULL, 'sexta')"
         " FROM DUAL",
         {},
         {{"null", "null", "null", "null"}}},
        {"SELECT REMAINDER('7', '2') + BITAND('12', 10) FROM DUAL", {}, {{"7"}}},
        {"SELECT TO_CHAR(NEXT_DAY(TO_DATE('05/02/2026 10:30', 'DD/MM/YYYY HH24:MI'), "
         "'SEXTA-FEIRA'),"
         " 'DD/MM/YYYY HH24:MI'), TO_CHAR(NEXT_DAY(DATA_X, 'dom')) FROM T4 WHERE ID = 1",
         {},
         {{"06/02/2026 10:30", "20/12/2026"}}},
        {"SELECT COUNT(*) FROM T4 WHERE NEXT_DAY(DATA_X, 'seg') - DATA_X = 6", {}, {{"1"}}},
        // LNNVL: true when its condition is false or unknown
        {"SELECT ID FROM T4 WHERE LNNVL(X = 'a') ORDER BY ID", {}, {{"3"}, {"4"}}},
        {"SELECT ID FROM T4 WHERE LNNVL(ID > 2) AND LNNVL(X IS NULL) ORDER BY ID",
         {},
         {{"1"}, {"2"}}},
        {"SELECT ID FROM T4 WHERE LNNVL(X IN ('b', NULL)) ORDER BY ID", {}, {{"1"}, {"2"}, {"4"}}},
        {"SELECT ID FROM T4 WHERE LNNVL(X LIKE 'a%') ORDER BY ID", {}, {{"3"}, {"4"}}},
        // an aggregate of aggregates: over the groups of the level, one row
        {"SELECT MAX(COUNT(*)), MIN(COUNT(*)), SUM(MAX(ID)) + 1, COUNT(COUNT(*)), 'x' FROM T4 "
         "GROUP BY X",
         {},
         {{"2", "1", "10", "3", "x"}}},
        {"SELECT MAX(COUNT(*)) FROM T4 WHERE ID > 9 GROUP BY X", {}, {{"null"}}},
        {"SELECT SUM(MAX(ID)) M FROM T4 WHERE ID < 4 GROUP BY X HAVING COUNT(*) > 1", {}, {{"2"}}},
        {"SELECT MAX(X || COUNT(*)) FROM T4 GROUP BY X", {}, {{"b1"}}},
        // TO_DATE: a padded month name before punctuation; both meridian forms
        {"SELECT TO_CHAR(TO_DATE(TO_CHAR(DATA_X, 'Month') || ', 15 2026', 'Month, DD YYYY'), "
         "'DD/MM/YYYY')"
         " FROM T4 WHERE ID = 1",
         {},
         {{"15/12/2026"}}},
        {"SELECT TO_CHAR(TO_DATE('05/02/2026 03:04 PM', 'DD/MM/YYYY HH:MI A.M.'), 'HH24:MI'),"
         " TO_CHAR(TO_DATE('05/02/2026 03:04 P.M.', 'DD/MM/YYYY HH:MI AM'), 'HH24:MI') FROM DUAL",
         {},
         {{"15:04", "15:04"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];

    // SQLite ignores the case of a quoted name and may take an unknown one for a text, so "id"
    // would be answered instead of refused. The messages with ORA-03001 mark forms the adapter
    // does not take: a day number in NEXT_DAY, LNNVL of more than one comparison, and nested
    // aggregates in HAVING. The others are errors about the statement or its values.
    const std::vector<std::pair<std::string, const char *>> refused = {
        {"SELECT \"id\" FROM T4", "ORA-00904: \"id\": invalid identifier"},
        {"SELECT T4.\"x\" FROM T4", "ORA-00904: \"T4\".\"x\": invalid identifier"},
        {"SELECT ID FROM T4 WHERE \"Id\" = 1", "ORA-00904: \"Id\": invalid identifier"},
        {"SELECT ID FROM T4 ORDER BY \"id\"", "ORA-00904: \"id\": invalid identifier"},
        {"SELECT V FROM (SELECT ID V FROM T4) WHERE \"v\" = 2",
         "ORA-00904: \"v\": invalid identifier"},
        {"SELECT REMAINDER(ID, 0) FROM T4", "ORA-01476: divisor is equal to zero"},
        {"SELECT REMAINDER(1) FROM DUAL", "ORA-00938: not enough arguments for function"},
        {"SELECT BITAND(1, 2, 3) FROM DUAL", "ORA-00939: too many arguments for function"},
        {"SELECT BITAND('x', 1) FROM DUAL", "ORA-01722: invalid number"},
        {"SELECT NEXT_DAY(DATA_X, 'friday') FROM T4 WHERE ID = 1",
         "ORA-01846: not a valid day of the week"},
        {"SELECT NEXT_DAY(DATA_X, 2) FROM T4 WHERE ID = 1",
         "ORA-03001: unimplemented feature: NEXT_DAY with a day number"},
        {"SELECT ID FROM T4 WHERE LNNVL(ID > 1 AND ID < 3)",
         "ORA-03001: unimplemented feature: LNNVL of anything but one comparison"},
        {"SELECT ID FROM T4 WHERE LNNVL(ID BETWEEN 1 AND 3)",
         "ORA-03001: unimplemented feature: LNNVL of anything but one comparison"},
        {"SELECT TO_DATE('05/02/2026 03:04 XM', 'DD/MM/YYYY HH:MI A.M.') FROM DUAL",
         "ORA-01855: AM/A.M. or PM/P.M. required"},
        {"SELECT MAX(COUNT(*)) FROM T4", "ORA-00978: nested group function without GROUP BY"},
        {"SELECT X, MAX(COUNT(*)) FROM T4 GROUP BY X",
         "ORA-00937: not a single-group group function"},
        {"SELECT COUNT(*), MAX(COUNT(*)) FROM T4 GROUP BY X",
         "ORA-00937: not a single-group group function"},
        {"SELECT MAX(SUM(COUNT(*))) FROM T4 GROUP BY X",
         "ORA-00935: group function is nested too deeply"},
        {"SELECT MAX(ID + COUNT(*)) FROM T4 GROUP BY X", "ORA-00979: not a GROUP BY expression"},
        {"SELECT COUNT(*) FROM T4 GROUP BY X HAVING MAX(COUNT(*)) > 1",
         "ORA-03001: unimplemented feature: nested aggregate functions"},
    };
    for (const auto &[oracle, expected] : refused)
        EXPECT_EQ(errorOf(oracle), expected) << oracle;
}

// Long statements Oracle takes beyond SQLite's own limits.
TEST_F(OracleTranslator, LongListsOfTermsAndBranches)
{
    // The three texts are built unfinished; each use below adds the closing parenthesis and
    // whatever must follow it.
    std::string concat = "SELECT LENGTH('a'", coalesce = "SELECT COALESCE(NULL",
                branches = "SELECT COUNT(*) FROM (";
    // 300 further terms after the first 'a' give a text of 301 characters.
    for (int i = 0; i < 300; ++i)
        concat += " || 'a'";
    // The only value that is not null stands at the very end, so the 7 comes out only if the whole
    // list was kept.
    for (int i = 0; i < 200; ++i)
        coalesce += i == 199 ? ", 7" : ", NULL";
    // By default SQLite takes at most 500 SELECTs in one compound query, and this one has 1000.
    // The branches number from 0 to 999, which is why the highest value expected below is 999.
    for (int i = 0; i < 1000; ++i)
        branches +=
            (i ? " UNION ALL " : "") + std::string("SELECT ") + std::to_string(i) + " X FROM DUAL";
    EXPECT_EQ(run(concat + ") FROM DUAL"), (Rows{{"301"}}));
    EXPECT_EQ(run(coalesce + ") FROM DUAL"), (Rows{{"7"}}));
    EXPECT_EQ(run(branches + ")"), (Rows{{"1000"}}));
    // Cuts off the leading SELECT COUNT(*) FROM ( to use the branches again, now followed by a
    // UNION. A different set operator at the end has to survive the treatment of the long list.
    EXPECT_EQ(run("SELECT MAX(X) FROM (" +
                  branches.substr(std::string("SELECT COUNT(*) FROM (").size()) +
                  " UNION SELECT 5 FROM DUAL)"),
              (Rows{{"999"}}));
}

// ROWNUM numbers the rows that pass WHERE, before DISTINCT, ORDER BY,
// grouping and set operators.
TEST_F(OracleTranslator, RownumInItsCommonUses)
{
    const char *v = " FROM ORVEN.V_POSICAO_ETIQUETA V";
    // Puts the stock view between the two parts. Calls can be nested: in the UNION ALL case the
    // inner result is the head of the outer call, so the view is named once in each branch.
    auto q = [&](const std::string &head, const std::string &tail) { return head + v + tail; };
    // A row takes its number only when it passes. ROWNUM = 2 therefore finds nothing: the first
    // row would be 1, fails, and the next one is 1 again. For the same reason ROWNUM <> 3 stops
    // after two rows, while <> 2.5 and <> 0 stop none. COUNT and SUM with ROWNUM <= 3 see labels 1
    // to 3 and give 20 + null + 5 = 25. Queries without ORDER BY count on SQLite reading the
    // view's table in the order of its key.
    const std::vector<RowsCase> cases = {
        {q("SELECT ID", " WHERE ROWNUM = 1"), {}, {{"1"}}},
        {q("SELECT ID", " WHERE ROWNUM = 2"), {}, {}},
        {q("SELECT ID", " WHERE ROWNUM = ?1"), {2LL}, {}},
        {q("SELECT ID", " WHERE ROWNUM > 1"), {}, {}},
        {q("SELECT COUNT(*) FROM (SELECT ID", " WHERE ROWNUM > 0)"), {}, {{"6"}}},
        {q("SELECT COUNT(*) FROM (SELECT ID", " WHERE 1 <= ROWNUM)"), {}, {{"6"}}},
        {q("SELECT ID", " WHERE ROWNUM <= 2.5"), {}, {{"1"}, {"2"}}},
        {q("SELECT ID", " WHERE ROWNUM <= -1"), {}, {}},
        {q("SELECT ID", " WHERE ROWNUM < ?1 AND TIPO = 'G'"), {2LL}, {{"5"}}},
        {q("SELECT ID", " WHERE ROWNUM >= 1 AND ROWNUM <= 2"), {}, {{"1"}, {"2"}}},
        // <> n: the rows before the n-th; every row when no row is ever the n-th
        {q("SELECT ID", " WHERE ROWNUM <> 3"), {}, {{"1"}, {"2"}}},
        {q("SELECT ID", " WHERE ROWNUM != 1"), {}, {}},
        {q("SELECT ID", " WHERE 2 ^= ROWNUM AND TIPO = 'G'"), {}, {{"5"}}},
        {q("SELECT COUNT(*) FROM (SELECT ID", " WHERE ROWNUM <> 2.5)"), {}, {{"6"}}},
        {q("SELECT COUNT(*) FROM (SELECT ID", " WHERE ROWNUM <> 0)"), {}, {{"6"}}},
        {q("SELECT ID", " WHERE ROWNUM <> ?1"), {3LL}, {{"1"}, {"2"}}},
        {q("SELECT COUNT(*) FROM (SELECT ID", " WHERE ROWNUM <> ?1)"), {2.5}, {{"6"}}},
        {q("SELECT COUNT(*) FROM (SELECT ID", " WHERE ROWNUM <> ?1)"), {std::monostate{}}, {{"0"}}},
        {q("SELECT ID", " WHERE ROWNUM <> 4 AND ROWNUM <= 2"), {}, {{"1"}, {"2"}}},
        // numbered before sorting
        {q("SELECT V.ID", " WHERE ROWNUM <= 2 ORDER BY V.ID DESC"), {}, {{"2"}, {"1"}}},
        {q("SELECT ROWNUM, ID", " WHERE TIPO = 'G'"), {}, {{"1", "5"}, {"2", "6"}}},
        {q("SELECT ROWNUM R, ID", " WHERE TIPO = 'E' ORDER BY ID DESC"),
         {},
         {{"4", "4"}, {"3", "3"}, {"2", "2"}, {"1", "1"}}},
        // before DISTINCT and aggregates
        {q("SELECT DISTINCT TIPO", " WHERE ROWNUM <= 2"), {}, {{"E"}}},
        {q("SELECT COUNT(*), SUM(V.PESO)", " WHERE ROWNUM <= 3"), {}, {{"3", "25"}}},
        {q("SELECT TIPO, COUNT(*)", " WHERE ROWNUM <= 5 GROUP BY TIPO ORDER BY TIPO"),
         {},
         {{"E", "4"}, {"G", "1"}}},
        // in each branch of a compound query
        {q(q("SELECT ID", " WHERE ROWNUM <= 2 UNION ALL SELECT ID"),
           " WHERE TIPO = 'G' AND ROWNUM = 1"),
         {},
         {{"1"}, {"2"}, {"5"}}},
        // several tables
        {q("SELECT V.ID, L.CODIGO_LINHA",
           ", ORVEN_VEN.LINHA L WHERE L.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA"
           " AND ROWNUM <= 2 ORDER BY V.ID DESC"),
         {},
         {{"2", "L1"}, {"1", "L1"}}},
        // aggregates over several tables count the rows of the join
        {q("SELECT COUNT(*)", ", TA WHERE ROWNUM <= 2"), {}, {{"2"}}},
        {q("SELECT COUNT(*)", ", TA T WHERE T.ID = V.ID AND ROWNUM < ?1"), {3LL}, {{"2"}}},
        {q("SELECT v.tipo, COUNT(*), MAX(L.CODIGO_LINHA)",
           ", ORVEN_VEN.LINHA L"
           " WHERE L.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA AND V.TIPO = 'E' AND L.CODIGO_LINHA = "
           "'L1'"
           " AND ROWNUM <= 2 GROUP BY V.TIPO ORDER BY V.TIPO"),
         {},
         {{"E", "2", "L1"}}},
        {q("SELECT V.TIPO, COUNT(*) N, COUNT(DISTINCT T.NOME)",
           ", TA T WHERE T.ID = V.ID AND ROWNUM <> 3"
           " GROUP BY V.TIPO HAVING COUNT(*) > 1 ORDER BY N, 1"),
         {},
         {{"E", "2", "2"}}},
        {q("SELECT COUNT(DISTINCT V.TIPO)", ", TA WHERE ROWNUM = 1"), {}, {{"1"}}},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(run(c.oracle, c.params), c.expected)
            << c.oracle << "\n-> " << translate(c.oracle).statements[0];

    // In an OR, ROWNUM is no plain limit on the number of rows. Only the start of the message is
    // compared, as the text after ROWNUM may differ from case to case.
    for (const std::string &refused :
         {q("SELECT ID", " WHERE ROWNUM <= 2 OR ID = 5"),
          q("SELECT (SELECT COUNT(*) FROM TA), COUNT(*)", ", TA WHERE ROWNUM <= 2"),
          q("SELECT ROWNUM, COUNT(*)", " GROUP BY ID")})
        EXPECT_EQ(errorOf(refused).rfind("ORA-03001: unimplemented feature: ROWNUM", 0), 0u)
            << refused;
}

// The product filter "V.CODIGO_PRODUTO = DECODE(:P, 0, V.CODIGO_PRODUTO, :P)":
// DECODE takes the type of its first result, the text column, so Oracle
// compares texts: 10 finds '10' but not '010'; 0 finds every row.
TEST_F(OracleTranslator, ProductCodeFilterComparesTextColumnsWithNumbers)
{
    const char *filter = "SELECT V.ID FROM ORVEN.V_POSICAO_ETIQUETA V"
                         " WHERE V.CODIGO_PRODUTO = DECODE(?1,0,V.CODIGO_PRODUTO,?1) ORDER BY V.ID";
    // Label 6 has the code '010' and is missing here, though it would match in a comparison of
    // numbers.
    EXPECT_EQ(run(filter, {10LL}), (Rows{{"1"}, {"3"}, {"4"}}));
    // For 0 the DECODE returns the column itself, so each row equals itself. All six come back
    // because no label has a null code.
    EXPECT_EQ(run(filter, {0LL}).size(), 6u);
    EXPECT_EQ(run("SELECT TO_NUMBER(CODIGO_PRODUTO) FROM ORVEN.V_POSICAO_ETIQUETA WHERE ID = 6"),
              (Rows{{"10"}}));
    // Grouping by the number puts '010' together with '10', so labels 1, 3, 4 and 6 form the group
    // of four.
    EXPECT_EQ(run("SELECT TO_NUMBER(V.CODIGO_PRODUTO) C, COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA V"
                  " GROUP BY TO_NUMBER(V.CODIGO_PRODUTO) ORDER BY 1"),
              (Rows{{"10", "4"}, {"11", "1"}, {"12", "1"}}));
}

// TRUNC takes the time off both sides before the subtraction: box 1 gives 46371 - 46370 = 1 and
// box 3 gives 46371 - 46361 = 10. The second form compares the stored value with its time. Box 2,
// at 46371.5, lies after the upper bound 46371 and is left out, while boxes 4 and 5, exactly at
// midnight, are still inside. Box 6 is 71 days old and outside both ranges.
TEST_F(OracleTranslator, StockAgeUsesWholeDaysFromTheServerClock)
{
    // clock: 2026-12-15 08:00; box 1 produced 2026-12-14 06:00, box 3 on 2026-12-05
    EXPECT_EQ(
        run("SELECT V.ID, (TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO)) FROM ORVEN.V_POSICAO_ETIQUETA V"
            " WHERE (TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO)) BETWEEN ?1 AND ?2 ORDER BY V.ID",
            {1LL, 10LL}),
        (Rows{{"1", "1"}, {"3", "10"}}));
    // age form B: a row produced today after midnight is outside [today-10, today-0]
    EXPECT_EQ(run("SELECT V.ID FROM ORVEN.V_POSICAO_ETIQUETA V WHERE V.DATA_PRODUCAO BETWEEN"
                  " trunc(sysdate) - ?2 and trunc(sysdate) - ?1 ORDER BY V.ID",
                  {0LL, 10LL}),
              (Rows{{"1"}, {"3"}, {"4"}, {"5"}}));
}

TEST_F(OracleTranslator, StagingTableStatements)
{
    // The value is bound as a text, but the NUMBER column gives it numeric affinity and SQLite
    // stores 10. The count below, which compares with the number 10, confirms it.
    run("INSERT INTO ORVEN.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( ?1 , ?2 )",
        {2LL, std::string("10")});
    run("INSERT INTO ORVEN.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( ?1 , ?2 )",
        {3LL, std::string("ABC")});
    // The list holds only 10, and the labels go from 1 to 6, so an empty result is the right
    // answer. It also shows that a subquery on the staging table is accepted.
    EXPECT_EQ(run("SELECT V.ID FROM ORVEN.V_POSICAO_ETIQUETA V WHERE V.ID IN"
                  " (SELECT NUMERO FROM ORVEN.CLAUSULA_IN WHERE CHAVE = 2)"),
              (Rows{}));
    EXPECT_EQ(run("SELECT COUNT(*) FROM ORVEN.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = 10"),
              (Rows{{"1"}}));
    // Oracle allows DELETE without FROM, which SQLite does not. The row with key 3 must survive.
    run("DELETE ORVEN.CLAUSULA_IN WHERE CHAVE = ?1", {2LL});
    EXPECT_EQ(run("SELECT CHAVE FROM ORVEN.CLAUSULA_IN"), (Rows{{"3"}}));
}

TEST_F(OracleTranslator, SchemaStatementsQuoteQualifiedNamesAndTranslateViews)
{
    // The schema and the table name become one quoted SQLite name, as in the fixture, so no
    // attached database called ORVEN_TST is needed.
    run("CREATE TABLE ORVEN_TST.ITEM (ID NUMBER(10), NOME VARCHAR2(20))");
    run("INSERT INTO ORVEN_TST.ITEM (ID, NOME) VALUES (1, 'um')");
    run("INSERT INTO ORVEN_TST.ITEM (ID, NOME) VALUES (2, '')");
    run("CREATE OR REPLACE VIEW ORVEN_TST.V_ITEM AS SELECT ID, DECODE(NOME, NULL, 'sem nome', "
        "NOME) NOME"
        " FROM ORVEN_TST.ITEM");
    // SQLite has no CREATE OR REPLACE for views. Creating the same view again with another
    // expression shows that the old definition really goes away: the rows below can come only from
    // this one.
    run("CREATE OR REPLACE VIEW ORVEN_TST.V_ITEM AS SELECT ID, NVL(NOME, '-') || '!' NOME FROM "
        "ORVEN_TST.ITEM");
    // The empty text inserted for row 2 counts as null, so NVL replaces it with '-' and the result
    // is "-!".
    EXPECT_EQ(run("SELECT V_ITEM.NOME FROM ORVEN_TST.V_ITEM ORDER BY ID"), (Rows{{"um!"}, {"-!"}}));
    run("DROP TABLE ORVEN_TST.ITEM");
    // The table is gone, so SQLite refuses the statement while preparing it, and run puts that
    // message first.
    EXPECT_EQ(errorOf("SELECT * FROM ORVEN_TST.ITEM").rfind("no such table", 0), 0u);
}

TEST_F(OracleTranslator, RoutinesResolveThroughTheCatalog)
{
    // A function without arguments is called without parentheses and in mixed case, so the name
    // has to be found in the catalog before it is taken for a column.
    EXPECT_EQ(run("select ORVEN.PKG_ORVEN.Get_Empresa EMPRESA from dual"), (Rows{{"7"}}));
    run("BEGIN ORVEN.SET_NLS_PARAMETERS; END;");
    // The bound 3.0 reaches setCompany, which stores 3. The next query reads it back, and it
    // leaves out the schema, so a name without its owner has to resolve as well.
    run("BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(?1); END;", {3.0});
    EXPECT_EQ(run("SELECT PKG_ORVEN.GET_EMPRESA FROM DUAL"), (Rows{{"3"}}));
    EXPECT_EQ(
        run("select orven.pkg_erro.mensagem_erro(?1) mensagem from dual", {std::string("ORA-1")}),
        (Rows{{"Erro: ORA-1"}}));
    // The NULL; between the two calls does nothing and gives no statement, so two remain of three.
    EXPECT_EQ(
        translate("BEGIN ORVEN.SET_NLS_PARAMETERS; NULL; ORVEN.PKG_ORVEN.SET_EMPRESA(1); END;")
            .statements.size(),
        2u);
    // The position is part of the message: "BEGIN " takes six characters, so the unknown name
    // begins in column 7.
    EXPECT_EQ(
        errorOf("BEGIN ORVEN.NAO_EXISTE(1); END;"),
        "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'ORVEN.NAO_EXISTE' must be declared");
}

TEST_F(OracleTranslator, SetRoleNeverShowsThePassword)
{
    // The password holds a single apostrophe. Read as an ordinary literal it would be an
    // unterminated text, and the statement would fail before the role was looked at, so what
    // follows IDENTIFIED BY needs its own treatment.
    const Translation t = translate("SET ROLE ORVEN_USER IDENTIFIED BY s3cr'et");
    ASSERT_EQ(t.statements.size(), 1u);
    // The role is written in lower case here and comes back in upper case in the message.
    const std::string error = errorOf("SET ROLE orven_user IDENTIFIED BY s3cr'et");
    EXPECT_EQ(error, "ORA-01924: role 'ORVEN_USER' not granted or does not exist");
    // Searches for a part of the password only, so a shortened or altered copy of it in the
    // message would be noticed too.
    EXPECT_EQ(error.find("s3cr"), std::string::npos);
}

TEST_F(OracleTranslator, RefusedTextsGiveOracleErrors)
{
    // Most of these break a rule of syntax or name something unknown. TO_NUMBER('abc') is a
    // well-formed call whose error comes from the value it is given, and errorOf reports both
    // kinds alike.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"GRANT SELECT ON X TO Y", "ORA-00900: invalid SQL statement"},
        {"SELECT FROM DUAL", "ORA-00936: missing expression"},
        {"SELECT 1 FROM DUAL WHERE (1 = 1", "ORA-00907: missing right parenthesis"},
        {"SELECT 'abc FROM DUAL", "ORA-01756: quoted string not properly terminated"},
        {"SELECT ORVEN.NAO_EXISTE(1) FROM DUAL",
         "ORA-00904: \"ORVEN\".\"NAO_EXISTE\": invalid identifier"},
        {"SELECT TO_NUMBER('abc') FROM DUAL", "ORA-01722: invalid number"},
    };
    for (const auto &[oracle, expected] : cases)
        EXPECT_EQ(errorOf(oracle), expected) << oracle;
}

// ----- result columns --------------------------------------------------------

TEST_F(OracleTranslator, DateColumnsMarkDateExpressions)
{
    // SQLite hands a date back as a plain number, so the translation has to say which result
    // columns are dates. A date minus a number is a date, while a date minus a date is a count of
    // days. A bare table column is not marked even when it is declared DATE, but a computed date
    // stays marked through a subquery and beside a null branch of a UNION ALL. DECODE follows its
    // first result. For a * over a table the list is empty.
    const std::vector<std::pair<const char *, std::vector<bool>>> cases = {
        {"SELECT SYSDATE \"Data\" FROM DUAL", {true}},
        {"SELECT TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) - TRUNC(SYSDATE), ?1 FROM DUAL",
         {true, false, false}},
        {"SELECT TO_DATE(?1, 'DD/MM/YYYY'), ADD_MONTHS(SYSDATE, 1), TO_CHAR(SYSDATE, 'DD/MM/YYYY') "
         "FROM DUAL",
         {true, true, false}},
        {"SELECT V.DATA_PRODUCAO, TRUNC(V.DATA_PRODUCAO), MAX(V.DATA_PRODUCAO), "
         "NVL(V.DATA_PRODUCAO, SYSDATE),"
         " V.PESO, COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA V GROUP BY V.DATA_PRODUCAO, V.PESO",
         {false, true, true, true, false, false}},
        {"SELECT DECODE(?1, 1, V.DATA_PRODUCAO, NULL) FROM ORVEN.V_POSICAO_ETIQUETA V", {true}},
        {"SELECT TM.ID, TM.DIA, TM.DIA + 1 FROM (SELECT V.ID, TRUNC(V.DATA_PRODUCAO) DIA"
         " FROM ORVEN.V_POSICAO_ETIQUETA V UNION ALL SELECT 1, NULL FROM DUAL) TM",
         {false, true, true}},
        {"SELECT TMP.* FROM (SELECT V.ID, TRUNC(V.DATA_PRODUCAO) DIA FROM ORVEN.V_POSICAO_ETIQUETA "
         "V) TMP",
         {false, true}},
        {"SELECT DECODE(?1, 1, (TRUNC(V.DATA_PRODUCAO) - TRUNC(?2)),"
         " (TRUNC(V.DATA_PRODUCAO) - TRUNC(SYSDATE)))+1 DIAS FROM ORVEN.V_POSICAO_ETIQUETA V",
         {false}},
        {"SELECT * FROM ORVEN.V_POSICAO_ETIQUETA", {}},
    };
    for (const auto &[oracle, expected] : cases)
        EXPECT_EQ(translate(oracle).dateColumns, expected) << oracle;
}

TEST_F(OracleTranslator, ColumnsAreNamedAsOracleNamesThem)
{
    // An alias without quotes becomes upper case, an expression without an alias is named by its
    // own text, and a qualified column loses its table name, even when that name is quoted.
    run("select 1 existe, TO_NUMBER('5'), V.ID, \"Data\".X from ORVEN.V_POSICAO_ETIQUETA V,"
        " (SELECT 1 X FROM DUAL) \"Data\" WHERE V.ID = 1");
    EXPECT_EQ(m_columnNames, (std::vector<std::string>{"EXISTE", "TO_NUMBER('5')", "ID", "X"}));
    // Unquoted names written in lower case come out in upper case, through
    // a subquery too; quoted ones keep their case.
    run("select * from (select v.id, v.peso \"Peso\" from orven.v_posicao_etiqueta v where v.id = "
        "1)");
    EXPECT_EQ(m_columnNames, (std::vector<std::string>{"ID", "Peso"}));
}

} // namespace
