// The routines as the embedded driver's extension, called with the texts
// the library runs (anonymous blocks, package calls without parentheses,
// SET ROLE), through the database layer on a fixture's file.
#include "devdb/fixture.h"
#include "devdb/routines.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace orven::db;
using orven::devdb::Fixture;

namespace {

class SessionRoutines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orven::devdb::installDevelopmentDatabase(); }

    // A connection of the layer on the fixture's file, attached to a
    // database component of its own name.
    struct Session {
        Session(const std::string &file, const std::string &name, const std::string &company)
            : connection("SQLITE", ParameterList({"SERVER NAME=" + file, "USER NAME=orven",
                                                  "DEFAULT COMPANY=" + company})),
              database(name)
        {
            database.attach(connection.handle());
        }
        Value scalar(const std::string &sql, std::vector<std::pair<std::string, Value>> params = {})
        {
            Query q(database.databaseName());
            q.setSql(sql);
            for (auto &[n, v] : params)
                q.setParam(n, v);
            q.open();
            return q.eof() ? Value::null() : q.currentValue(0);
        }
        void execute(const std::string &sql, std::vector<std::pair<std::string, Value>> params = {})
        {
            Query q(database.databaseName());
            q.setSql(sql);
            for (auto &[n, v] : params)
                q.setParam(n, v);
            q.execute();
        }
        Connection connection;
        Database database;
    };

    Fixture fixture;
};

const char *kGetEmpresa = "select ORVEN.PKG_ORVEN.Get_Empresa EMPRESA from dual";
const char *kSetEmpresa = "BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(:empresa); END;";

} // namespace

TEST_F(SessionRoutines, EachConnectionKeepsItsOwnCompany)
{
    Session a(fixture.path(), "Data_Base", "3");
    Session b(fixture.path(), "Other", "abc");
    EXPECT_EQ(a.scalar(kGetEmpresa).toInteger(), 3);
    EXPECT_EQ(b.scalar(kGetEmpresa).toInteger(), 1);

    a.execute(kSetEmpresa, {{"empresa", Value::number(5)}});
    b.execute("BEGIN ORVEN.SET_NLS_PARAMETERS; END;");
    b.execute(kSetEmpresa, {{"EMPRESA", Value::number(2)}});
    EXPECT_EQ(a.scalar(kGetEmpresa).toInteger(), 5);
    EXPECT_EQ(b.scalar(kGetEmpresa).toInteger(), 2);
}

TEST_F(SessionRoutines, SetRoleChecksThePassword)
{
    const std::string password = "pw" + std::to_string(QRandomGenerator::global()->generate64());
    fixture.rolePassword(password);
    Session s(fixture.path(), "Data_Base", "1");
    EXPECT_NO_THROW(s.execute("SET ROLE ORVEN_USER IDENTIFIED BY " + password));
    try {
        s.execute("SET ROLE ORVEN_USER IDENTIFIED BY " + password + "0");
        FAIL() << "a wrong password was accepted";
    } catch (const DatabaseError &e) {
        const std::string text = e.what();
        EXPECT_EQ(text, "ORA-01979: missing or invalid password for role 'ORVEN_USER'");
        EXPECT_EQ(e.code(), 1979);
    }
}

TEST_F(SessionRoutines, ErrorTranslationAndInconsistencyBlocks)
{
    Session s(fixture.path(), "Data_Base", "1");
    EXPECT_EQ(s.scalar("select orven.pkg_erro.mensagem_erro(:1) mensagem from dual",
                       {{"1", Value::text("ORA-00942: table or view does not exist")}})
                  .toText(),
              "Tabela ou visão não encontrada no banco de dados: verifique a versão do sistema.");

    s.execute("BEGIN ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(1, 10, 'NFE', "
              "'123', 'Conta não encontrada'); END;");
    s.execute("BEGIN  ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(s.scalar("select count(*) from orven_fis.inconsistencia_contabilizacao").toInteger(),
              1);
    s.execute("BEGIN  ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
              "  DELETE ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(s.scalar("select count(*) from orven_fis.inconsistencia_contabilizacao").toInteger(),
              0);
    s.execute("BEGIN  ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(s.scalar("select count(*) from orven_fis.inconsistencia_contabilizacao").toInteger(),
              0);
}

TEST_F(SessionRoutines, ProductCodesAreTextsComparedWithBoundNumbers)
{
    for (const char *code : {"9", "10", "100"})
        fixture.box({.product = fixture.product({.code = code})});
    Session s(fixture.path(), "Data_Base", "1");
    const std::string sql = "SELECT COUNT(*) FROM ORVEN.V_POSICAO_ETIQUETA V "
                            "WHERE V.CODIGO_PRODUTO = DECODE(:P, 0, V.CODIGO_PRODUTO, :P)";
    EXPECT_EQ(s.scalar(sql, {{"P", Value::number(10)}}).toInteger(), 1);
    EXPECT_EQ(s.scalar(sql, {{"P", Value::number(0)}}).toInteger(), 3);
    EXPECT_EQ(
        s.scalar("SELECT MAX(TO_NUMBER(CODIGO_PRODUTO)) FROM ORVEN.V_POSICAO_ETIQUETA").toInteger(),
        100);
}
