// The ERP's routines on raw connections of the embedded engine: the current
// company belongs to each connection, the role's password is checked
// against its salted hash, the accounting-inconsistency procedures move the
// session's pending list into the table, and the functions the report's
// texts call answer from the database.
#include "devdb/fixture.h"
#include "devdb/role_secret.h"
#include "devdb/routines.h"
#include "devdb/sqlite_util.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <memory>

using namespace orven::devdb;

namespace {

// A second raw connection to the fixture's file, with its own routines.
class Connection {
public:
    Connection(const std::string &path, const std::string &defaultCompany,
               std::string user = "ORVEN")
        : m_file(path)
    {
        RoutineContext context;
        context.user = std::move(user);
        context.defaultCompany = defaultCompany;
        context.clock = [] { return 46371.25; };
        registerRoutines(m_file.get(), context);
    }
    sqlite3 *db() const { return m_file.get(); }
    std::string text(const std::string &sql) { return scalarText(db(), sql).value_or("<null>"); }
    std::int64_t number(const std::string &sql) { return scalarInteger(db(), sql).value_or(-999); }
    // The error text of a statement that must fail.
    std::string failure(const std::string &sql)
    {
        try {
            exec(db(), sql);
        } catch (const SqliteError &e) {
            return e.what();
        }
        return "<no error>";
    }

private:
    SqliteFile m_file;
};

std::string randomPassword()
{
    return "pw" + std::to_string(QRandomGenerator::global()->generate64());
}

} // namespace

TEST(CurrentCompany, BelongsToEachConnection)
{
    Fixture f;
    Connection a(f.path(), "3");
    Connection b(f.path(), "");
    EXPECT_EQ(a.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 3);
    EXPECT_EQ(b.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 1); // no parameter: 1

    exec(a.db(), "SELECT ORVEN__PKG_ORVEN__SET_EMPRESA(7.0)");
    exec(b.db(), "SELECT ORVEN__PKG_ORVEN__SET_EMPRESA('2')");
    EXPECT_EQ(a.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 7);
    EXPECT_EQ(b.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 2);
    EXPECT_EQ(a.text("SELECT typeof(ORVEN__PKG_ORVEN__GET_EMPRESA())"), "integer");

    EXPECT_EQ(a.failure("SELECT ORVEN__PKG_ORVEN__SET_EMPRESA('abc')"),
              "ORA-01722: invalid number");
    EXPECT_EQ(a.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 7);
}

TEST(CurrentCompany, NonNumericDefaultGivesCompanyOne)
{
    Fixture f;
    Connection c(f.path(), "abc");
    EXPECT_EQ(c.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 1);
    exec(c.db(), "SELECT ORVEN__SET_NLS_PARAMETERS()"); // callable, changes nothing visible
    EXPECT_EQ(c.number("SELECT ORVEN__PKG_ORVEN__GET_EMPRESA()"), 1);
}

TEST(Role, AcceptsOnlyTheStoredPasswordAndNeverEchoesIt)
{
    Fixture f;
    const std::string password = randomPassword();
    f.rolePassword(password);
    Connection c(f.path(), "1");

    Statement right(c.db(), "SELECT ora_set_role('orven_user', ?)");
    right.bind(1, password).run(); // no error

    const std::string wrong = password + "x";
    Statement refused(c.db(), "SELECT ora_set_role('ORVEN_USER', ?)");
    refused.bind(1, wrong);
    try {
        refused.step();
        FAIL() << "a wrong password was accepted";
    } catch (const SqliteError &e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("ORA-01979: missing or invalid password for role 'ORVEN_USER'"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find(wrong), std::string::npos);
    }
    EXPECT_NE(c.failure("SELECT ora_set_role('ORVEN_GESTOR', 'x')")
                  .find("ORA-01919: role 'ORVEN_GESTOR' does not exist"),
              std::string::npos);

    // Only a salted hash is kept, and two databases salt differently.
    EXPECT_EQ(f.count("ORVEN.ROLE_SECRET",
                      "HASH LIKE '%" + password + "%' OR SALT LIKE '%" + password + "%'"),
              0);
    Fixture other;
    other.rolePassword(password);
    EXPECT_NE(scalarText(f.db(), "SELECT HASH FROM \"ORVEN.ROLE_SECRET\""),
              scalarText(other.db(), "SELECT HASH FROM \"ORVEN.ROLE_SECRET\""));
}

TEST(RolePassword, IsDerivedSlowlyAsPbkdf2)
{
    // The RFC 7914 vector of PBKDF2-HMAC-SHA256.
    EXPECT_EQ(pbkdf2Sha256Hex("password", "salt", 4096),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    Fixture f;
    f.rolePassword("secret");
    const std::string stored =
        scalarText(f.db(), "SELECT HASH FROM \"ORVEN.ROLE_SECRET\"").value_or("");
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$100000$", 0), 0u) << stored;
}

TEST(RolePassword, AnOldFormOfTheSecretAsksForANewDatabase)
{
    Fixture f;
    f.rolePassword("secret");
    f.exec("UPDATE \"ORVEN.ROLE_SECRET\" SET HASH = 'ab12'"); // a plain salted hash
    Connection c(f.path(), "1");
    const std::string error = c.failure("SELECT ora_set_role('ORVEN_USER', 'secret')");
    EXPECT_NE(error.find("ORA-01979"), std::string::npos) << error;
    EXPECT_NE(error.find("orven-devdb create --force"), std::string::npos) << error;
}

TEST(Inconsistencies, AreRecordedWrittenAndClearedPerSession)
{
    Fixture f;
    Connection a(f.path(), "1");
    Connection b(f.path(), "1");
    const std::string pkg = "ORVEN_FIS__PKG_INCONSISTENCIA_CONTABIL__";

    exec(a.db(), "SELECT " + pkg + "VERIFICA_INCONSISTENCIA()"); // nothing pending: no error
    EXPECT_EQ(a.number("SELECT " + pkg +
                       "REGISTRA_INCONSISTENCIA(1, 55, 'NFE', '000123', "
                       "'Conta contábil não encontrada')"),
              1);
    EXPECT_EQ(a.number("SELECT " + pkg +
                       "REGISTRA_INCONSISTENCIA(1, NULL, 'NFS', '9', 'Centro de custo')"),
              2);
    const std::string error = a.failure("SELECT " + pkg + "VERIFICA_INCONSISTENCIA()");
    EXPECT_NE(error.find("CTB_ONLINE"), std::string::npos) << error;

    exec(b.db(), "SELECT " + pkg + "GRAVA_INCONSISTENCIA()"); // b has nothing pending
    EXPECT_EQ(f.count("ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);

    exec(a.db(), "SELECT " + pkg + "GRAVA_INCONSISTENCIA()");
    EXPECT_EQ(f.count("ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO"), 2);
    EXPECT_EQ(
        f.count("ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO",
                "CODIGO_EMPRESA = 1 AND CHAVE = 55 AND ESPECIE = 'NFE' AND DOCUMENTO = '000123' "
                "AND DESCRICAO_ERRO = 'Conta contábil não encontrada' AND DATA = 46371.25"),
        1);

    exec(a.db(),
         "SELECT " + pkg +
             "ZERA_INCONSISTENCIA(); DELETE FROM \"ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO\";");
    exec(a.db(), "SELECT " + pkg + "VERIFICA_INCONSISTENCIA()");
    exec(a.db(), "SELECT " + pkg + "GRAVA_INCONSISTENCIA()");
    EXPECT_EQ(f.count("ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
}

TEST(ErpFunctions, AnswerFromTheDatabase)
{
    Fixture f;
    f.company(1, "FRIGORIFICO UM");
    f.company(2, "FRIGORIFICO DOIS");
    f.exec(R"(DELETE FROM "ORVEN.USUARIO_EMPRESA";
              INSERT INTO "ORVEN.USUARIO_EMPRESA" VALUES ('PUBLIC', 1), ('MARIA', 2);
              UPDATE "ORVEN_PCP.PARAMETROS" SET FORMATO_RASTREABILIDADE = '999.999' WHERE CODIGO_EMPRESA = 1;)");
    f.contract(5, "CONTRATO CINCO", 1, "PO-2026-00042-B");
    Connection maria(f.path(), "1", "MARIA");
    Connection joao(f.path(), "1", "JOAO");

    EXPECT_EQ(maria.number("SELECT ORVEN__PERMISSAO_EMPRESA(1) + 10 * ORVEN__PERMISSAO_EMPRESA(2)"),
              11);
    EXPECT_EQ(joao.number("SELECT ORVEN__PERMISSAO_EMPRESA(1) + 10 * ORVEN__PERMISSAO_EMPRESA(2)"),
              1);
    EXPECT_EQ(joao.number("SELECT ORVEN__PERMISSAO_EMPRESA(NULL)"), 0);

    EXPECT_EQ(joao.text("SELECT ORVEN_PCP__NUMERO_REFERENCIA_CLIENTE(5)"), "PO-2026-00042-B");
    EXPECT_EQ(joao.text("SELECT ORVEN_PCP__NUMERO_REFERENCIA_CLIENTE(6)"), "<null>");

    const std::string reformat = "SELECT ORVEN_PCP__PKG_PARAMETROS__REFORMATA_COD_RASTREABILIDADE";
    EXPECT_EQ(joao.text(reformat + "(1, '123456')"), "123.456");
    EXPECT_EQ(joao.text(reformat + "(2, '123456')"), "123456");
    EXPECT_EQ(joao.text(reformat + "(1, NULL)"), "<null>");
    // A changed mask is seen at once, also when another connection changes it.
    exec(
        maria.db(),
        R"(UPDATE "ORVEN_PCP.PARAMETROS" SET FORMATO_RASTREABILIDADE = '99-9999' WHERE CODIGO_EMPRESA = 1)");
    EXPECT_EQ(joao.text(reformat + "(1, '123456')"), "12-3456");
    // Inside a scan the masks are read once per change of the file.
    EXPECT_EQ(joao.text("SELECT group_concat(" + reformat.substr(7) +
                        "(CODIGO_EMPRESA, '123456'), ' ') "
                        "FROM \"ORVEN_PCP.PARAMETROS\""),
              "12-3456 123456");

    EXPECT_EQ(joao.text("SELECT ORVEN__SO_NUMERO('A-10/2')"), "102");
    EXPECT_EQ(joao.text("SELECT ORVEN__SO_NUMERO('ABC')"),
              "<null>"); // no digits: null, as Oracle's ''
    EXPECT_EQ(
        joao.text(
            "SELECT ORVEN_PCP__PKG_LOTE_SEPARACAO__ETIQUETA_LOTE(46371.5, '9', 2, 'DDMMAA-PP-SS')"),
        "151226-09-02");
    EXPECT_EQ(joao.text("SELECT ORVEN__PKG_ERRO__MENSAGEM_ERRO('ORA-01722: invalid number')"),
              "Número inválido: verifique os valores numéricos informados.");
}
