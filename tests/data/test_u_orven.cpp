// The shared database routines of U_ORVEN and the data module's own
// connection, on a development database with only the rows each test needs.
#include "data/datamodule_library.h"
#include "data/u_orven.h"
#include "devdb/fixture.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdlib>
#include <optional>

using namespace orven;
using namespace orven::data;
using db::Value;

namespace {

// Member order matters here. The connection takes its file path from the fixture, so the fixture
// must be built first; destruction runs backwards, so the database goes before the connection and
// the connection before the fixture.
class URoutines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { devdb::installDevelopmentDatabase(); }

    devdb::Fixture fixture;
    db::Connection connection{
        "SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path(), "USER NAME=joao"})};
    // Queries built without a name run on this database, as staged() does; a query for another
    // database has to name it.
    db::Database database{"Data_Base"};

    void SetUp() override { database.attach(connection.handle()); }

    // Returns the staged rows of one key as NUMERO, DATA, CARACTER, in columns 0, 1 and 2. The
    // sort makes the row positions predictable whatever the order of insertion.
    std::vector<std::vector<Value>> staged(int key)
    {
        db::Query q;
        q.setSql("SELECT NUMERO, DATA, CARACTER FROM ORVEN.CLAUSULA_IN WHERE CHAVE = :K "
                 "ORDER BY NUMERO, DATA, CARACTER");
        q.setParam("K", Value::integer(key));
        q.open();
        return q.rows();
    }
};

TEST_F(URoutines, NomeEmpresa)
{
    fixture.company(1, "Frigorífico exemplo ltda");
    // Zero and negative codes never reach the database: the table could be gone.
    fixture.exec("DROP TABLE \"ORVEN_FIS.EMPRESA\"");
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
    // A positive code does go to the database, which proves that the two calls above stopped short
    // of it.
    EXPECT_THROW(NomeEmpresa(1), db::DatabaseError);
}

TEST_F(URoutines, NomeEmpresaUpperCasesOnlyPlainLetters)
{
    fixture.company(1, "Frigorífico exemplo ltda");
    // The accented í stays small while the letters around it are raised. A company without a row
    // gives an empty name, not an error.
    EXPECT_EQ(NomeEmpresa(1), "FRIGORíFICO EXEMPLO LTDA");
    EXPECT_EQ(NomeEmpresa(99), "");
}

TEST_F(URoutines, GravaClausulaInFillsTheColumnOfTheValuesType)
{
    LimpaClausulaIn(7); // nothing there: no error
    GravaClausulaIn(7, Value::integer(42));
    GravaClausulaIn(7, Value::number(2.5));
    GravaClausulaIn(7, Value::date(db::encodeDate(2026, 12, 15)));
    // A plain date and a date with time share the DATA column. The plain date counts as midnight,
    // so it sorts before 10:30 of the same day.
    GravaClausulaIn(7, Value::dateTime(db::encodeDateTime(2026, 12, 15, 10, 30, 0)));
    GravaClausulaIn(7, Value::text("PRD"));
    const auto rows = staged(7);
    ASSERT_EQ(rows.size(), 5u);
    // Oracle's order: the numbers first, then the nulls of NUMERO by DATA, nulls last.
    EXPECT_DOUBLE_EQ(rows[0][0].toNumber(), 2.5);
    // 42 was staged first but comes second, because integers and fractions share NUMERO and are
    // sorted by value: 2.5, then 42.
    EXPECT_EQ(rows[1][0].toInteger(), 42);
    EXPECT_EQ(rows[2][1].toDateTime(), db::encodeDate(2026, 12, 15));
    EXPECT_DOUBLE_EQ(rows[3][1].toDateTime(), db::encodeDateTime(2026, 12, 15, 10, 30, 0));
    EXPECT_EQ(rows[4][2], Value::text("PRD"));
    for (const auto &row : rows) {
        // Counts the filled columns of the row. Exactly one must be set, so a value cannot also
        // leak into a column of another type.
        int filled = 0;
        for (const Value &v : row)
            filled += v.isNull() ? 0 : 1;
        EXPECT_EQ(filled, 1);
    }
}

TEST_F(URoutines, GravaClausulaInRefusesOtherTypesBeforeSendingAnything)
{
    // An integer is refused by size, not only by type: 5000000000 is above 2147483647, the largest
    // 32-bit value.
    for (const Value &v : {Value::null(), Value::integer(5000000000LL), Value::blob({})}) {
        try {
            GravaClausulaIn(8, v);
            // FAIL records the failure and returns from the test; it does not throw, so the catch
            // below cannot swallow it.
            FAIL() << "accepted " << v.toText();
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    // The refusal has to come before the insert, so no half-filled row may be left under key 8.
    EXPECT_TRUE(staged(8).empty());
}

TEST_F(URoutines, ListsAreClearedByKeyOnly)
{
    GravaClausulaIn(2, Value::integer(1));
    GravaClausulaIn(3, Value::text("A"));
    // Clearing removes the rows of key 2 whatever their type and leaves the list of key 3 in
    // place.
    LimpaClausulaIn(2);
    EXPECT_TRUE(staged(2).empty());
    EXPECT_EQ(staged(3).size(), 1u);
}

TEST_F(URoutines, StagedListsArePrivateToTheirConnection)
{
    GravaClausulaIn(2, Value::integer(1));
    // Opens the same file a second time, so the two connections share the ordinary tables. The
    // staged row must still be invisible here.
    db::Connection other("SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path()}));
    db::Database otherDb("OTHER");
    otherDb.attach(other.handle());
    db::Query q("OTHER");
    // Counts without a key, so a row staged under a different key would show as well.
    q.setSql("SELECT COUNT(*) N FROM ORVEN.CLAUSULA_IN");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
}

TEST_F(URoutines, BuscaValorBindsTheKeyAndTakesTheFirstRow)
{
    fixture.line(1, "10", "BOVINOS");
    fixture.line(2, "10", "DUPLICADA");
    fixture.line(3, "it's", "ASPAS");
    // Two rows match: one value comes back, not an error.
    EXPECT_FALSE(BuscaValor("ORVEN_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", Value::integer(10))
                     .isNull());
    EXPECT_EQ(BuscaValor("ORVEN_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "SEQUENCIAL_LINHA > 1",
                         Value::text("10")),
              Value::text("DUPLICADA"));
    // The apostrophe reaches the comparison as data because the key is bound. Pasted into the
    // statement it would end the literal early.
    EXPECT_EQ(BuscaValor("ORVEN_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", Value::text("it's")),
              Value::text("ASPAS"));
    // Bound as one value, this text equals no code, so the result is null. As part of the
    // statement its OR would match the rows of the table.
    EXPECT_TRUE(
        BuscaValor("ORVEN_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", Value::text("x' OR '1'='1"))
            .isNull());
    // In SQL a comparison with null is not true, so a null key finds no row and gives null back.
    EXPECT_TRUE(
        BuscaValor("ORVEN_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", Value::null()).isNull());
}

TEST_F(URoutines, UserCompanyAndClock)
{
    // The connection was opened as "joao"; the user name comes back in capitals, as Oracle reports
    // it.
    EXPECT_EQ(UsuarioBanco(), "JOAO");
    // Company 1 is in force before anything has been set. The block executed below changes it for
    // this connection, and EmpresaAtual then reads 3.
    EXPECT_EQ(EmpresaAtual(), 1);
    TDataModule_Library *module = nullptr; // SetEmpresa needs only "Data_Base"
    (void)module;
    db::Query q;
    q.setSql("BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(:empresa); END;");
    q.setParam("empresa", Value::number(3));
    q.execute();
    EXPECT_EQ(EmpresaAtual(), 3);
    // Fixes the engine's clock so that the result can be compared exactly. The whole part counts
    // days and the fraction is the time of day: .75 is 18:00.
    db::sqlite::setClock([] { return 46371.75; });
    EXPECT_DOUBLE_EQ(DataHoraServidor(), 46371.75);
    // The clock was set through a free function, not through the fixture, so it would otherwise
    // carry over into later tests.
    db::sqlite::setClock({});
}

TEST_F(URoutines, LogotipoEmpresaNeverFails)
{
    EXPECT_FALSE(LogotipoEmpresa().has_value()); // no company row
    fixture.company(1, "COM LOGO");
    // The bytes are there but are no image. Like a missing row, this gives an empty optional.
    fixture.logo(1, "not a bitmap");
    EXPECT_FALSE(LogotipoEmpresa().has_value());
    // With the table gone the query itself fails, and that error must not reach the caller either.
    fixture.exec("DROP TABLE \"ORVEN_FIS.EMPRESA\"");
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

TEST_F(URoutines, LeParametrosSessao)
{
    // Only names starting with *BDE* belong to the settings. The prefix is cut off, a null value
    // becomes an empty one, and OTHER is passed over.
    fixture.exec("INSERT INTO \"ORVEN.ORVEN_SESSION\" (NAME, C_VALUE, N_VALUE) VALUES "
                 "('*BDE*LANGUAGE', '2', 1), ('*BDE*EMPTY', NULL, 2), ('OTHER', 'x', 0)");
    EXPECT_EQ(LeParametrosSessao(), "LANGUAGE=2\r\nEMPTY=\r\n");
    // Reading consumes the settings: the two prefixed rows are deleted and only OTHER stays.
    EXPECT_EQ(fixture.count("ORVEN.ORVEN_SESSION"), 1);
}

// Sets (or, given nullopt, removes) an environment variable for the life
// of the object and puts back what the caller had.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<std::string> &value) : m_name(name)
    {
        // The old value is copied at once, since the pointer from getenv may not survive the next
        // change to the environment. If the variable was not set, m_old stays empty and the
        // destructor removes the variable again.
        if (const char *old = std::getenv(name))
            m_old = old;
        set(value);
    }
    ~ScopedEnv() { set(m_old); }
    // Tests may call this again midway. m_old is not touched, so the destructor still restores the
    // value from before the object existed.
    void set(const std::optional<std::string> &value)
    {
        if (value)
            qputenv(m_name, QByteArray::fromStdString(*value));
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. String literals, as used
    // here, do.
    const char *m_name;
    std::optional<std::string> m_old;
};

// The module connects by itself when no host handle is attached: role,
// language settings and company, in that order, with the role password
// from the settings. The file keeps the role, so nothing of the ERP is
// readable unless the module set it.
class SelfConnect : public ::testing::Test {
protected:
    static void SetUpTestSuite() { devdb::installDevelopmentDatabase(); }
    // Holds a blank, punctuation and an equals sign, which could cut a setting short or split it.
    // The password has to arrive whole for the role to be granted.
    static constexpr const char *kPassword = "a b;c:d'e,f=g";
    devdb::Fixture fixture;
    // Points at a file that does not exist, so the settings of the machine running the tests
    // cannot interfere and the environment variables below decide. serverName needs the fixture's
    // path and must stay declared after it.
    ScopedEnv settingsFile{"ORVEN_SETTINGS", "/nonexistent/orven.ini"};
    ScopedEnv serverName{"ORVEN_DATABASE_SERVER_NAME", fixture.path()};
    ScopedEnv rolePassword{"ORVEN_DATABASE_ROLE_PASSWORD", kPassword};

    void SetUp() override
    {
        // The file has to know the same role password that the environment hands to the module.
        fixture.rolePassword(kPassword);
        fixture.exec("INSERT INTO \"ORVEN_VEN.LINHA\" (SEQUENCIAL_LINHA, CODIGO_LINHA, "
                     "DESCRICAO) VALUES (7, '7', 'LINHA SETE')");
    }
};

TEST_F(SelfConnect, AfterConnectSetsTheDefaultCompany)
{
    struct Case {
        std::optional<std::string> value;
        int company;
    };
    // Only a usable number is taken: "2" gives company 2, while text, an empty value and a missing
    // entry all fall back to 1.
    for (const Case &c : {Case{"2", 2}, Case{"abc", 1}, Case{"", 1}, Case{std::nullopt, 1}}) {
        // Each case needs a new module. The parameters are changed before the first query, because
        // that query opens the connection and applies the default company.
        TDataModule_Library module;
        if (c.value) {
            module.Database1.params().set("DEFAULT COMPANY", *c.value);
        } else {
            std::vector<std::string> lines;
            // Rebuilds the list without the entry, so that "absent" is tested apart from "present
            // but empty".
            for (const std::string &line : module.Database1.params().lines())
                if (line.rfind("DEFAULT COMPANY=", 0) != 0)
                    lines.push_back(line);
            module.Database1.params() = db::ParameterList(lines);
        }
        EXPECT_EQ(EmpresaAtual(), c.company) << c.value.value_or("(absent)");
        // An explicit choice replaces the default for the open connection. The next round starts
        // again from its own default.
        module.SetEmpresa(5);
        EXPECT_EQ(EmpresaAtual(), 5);
    }
}

TEST_F(SelfConnect, TheErpIsOutOfReachUntilTheModuleSetsTheRole)
{
    const char *linha = "SELECT DESCRICAO FROM ORVEN_VEN.LINHA WHERE SEQUENCIAL_LINHA = 7";
    {
        db::Connection bare("SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path()}));
        db::Database database("BARE");
        database.attach(bare.handle());
        db::Query q("BARE");
        q.setSql(linha);
        try {
            q.open();
            FAIL() << "read the ERP without the role";
        } catch (const db::DatabaseError &e) {
            // ORA-00942 is Oracle's "table or view does not exist": without the role the table
            // looks missing, not forbidden.
            EXPECT_NE(std::string(e.what()).find("ORA-00942"), std::string::npos) << e.what();
        }
        q.setSql("SELECT HASH FROM ORVEN.ROLE_SECRET");
        EXPECT_THROW(q.open(), db::DatabaseError);
    }
    // No host connection is attached to this module, so the query below makes it connect by itself
    // and set the role.
    TDataModule_Library module;
    db::Query q;
    q.setSql(linha);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), "LINHA SETE");
    q.setSql("SELECT HASH FROM ORVEN.ROLE_SECRET");
    EXPECT_THROW(q.open(), db::DatabaseError); // not even with the role
}

TEST_F(SelfConnect, APasswordWithADoubleQuoteIsRefusedWithoutShowingIt)
{
    rolePassword.set("ab\"cd");
    // Building the module does not connect yet, so it can stand outside the try block. The refusal
    // comes with the first query.
    TDataModule_Library module;
    try {
        EmpresaAtual();
        FAIL() << "connected with a password the server cannot take";
    } catch (const std::exception &e) {
        // The message must name the forbidden character, so that the setting can be corrected,
        // without repeating the password.
        EXPECT_NE(std::string(e.what()).find("double quote"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("ab\"cd"), std::string::npos);
    }
}

TEST_F(SelfConnect, AWrongRolePasswordFailsWithoutShowingIt)
{
    rolePassword.set("errada");
    TDataModule_Library module;
    try {
        EmpresaAtual();
        FAIL() << "connected with a wrong role password";
    } catch (const db::DatabaseError &e) {
        // ORA-01979 is Oracle's code for a missing or invalid role password. The rejected text
        // must not appear in the message.
        EXPECT_NE(std::string(e.what()).find("ORA-01979"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("errada"), std::string::npos);
    }
}

// In a plant the settings name the production driver and its data source;
// the module's own connection then goes there, the embedded engine untouched.
TEST_F(SelfConnect, TheSettingsNameTheDriverAndDataSource)
{
    // Without the variable the driver name is absent, not empty. The connection string below is
    // likewise nullopt when nothing sets it.
    EXPECT_FALSE(TDataModule_Library::builtInParams().value("DRIVER NAME"));
    qputenv("ORVEN_DATABASE_DRIVER_NAME", "ODBC");
    qputenv("ORVEN_DATABASE_ODBC_DSN", "orven_no_such_source");
    const db::ParameterList params = TDataModule_Library::builtInParams();
    EXPECT_EQ(params.value("DRIVER NAME"), "ODBC");
    EXPECT_EQ(params.value("ODBC DSN"), "orven_no_such_source");
    EXPECT_EQ(params.value("ODBC CONNECTION STRING"), std::nullopt);
    {
        // The inner scope destroys the module while the two variables are still set.
        TDataModule_Library module;
        try {
            EmpresaAtual();
            // ADD_FAILURE goes on where FAIL would return from the test, and the variables have to
            // be removed below in either case.
            ADD_FAILURE() << "connected to a data source that does not exist";
        } catch (const db::DatabaseError &e) {
            // IM002 is the ODBC state for a data source name that was not found, so the attempt
            // did reach the ODBC driver manager.
            EXPECT_NE(std::string(e.what()).find("IM002"), std::string::npos) << e.what();
        }
    }
    qunsetenv("ORVEN_DATABASE_DRIVER_NAME");
    qunsetenv("ORVEN_DATABASE_ODBC_DSN");
}

} // namespace
