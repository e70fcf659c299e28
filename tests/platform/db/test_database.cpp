// The database component and the query component on a real connection of
// the embedded engine: attach rules, closing, buffered cursors and types.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace orven::db;

namespace {

ParameterList memoryParams() { return ParameterList({"SERVER NAME=:memory:", "USER NAME=tester"}); }

class DatabaseTest : public ::testing::Test {
protected:
    Connection connection{"SQLITE", memoryParams()};
    Database database{"Data_Base"};

    void SetUp() override
    {
        database.attach(connection.handle());
        Query ddl;
        ddl.setSql("CREATE TABLE T (ID INTEGER, NOME VARCHAR2(20), QUANDO DATE, PESO NUMBER)");
        ddl.execute();
        ddl.setSql("INSERT INTO T VALUES (1, 'um', 46371.5, 10.5)");
        ddl.execute();
        ddl.setSql("INSERT INTO T VALUES (2, 'dois', NULL, NULL)");
        ddl.execute();
    }
};

TEST_F(DatabaseTest, NamesCompareWithoutCase)
{
    EXPECT_EQ(Database::find("data_base"), &database);
    EXPECT_THROW(Database("DATA_BASE"), DatabaseError);
}

TEST_F(DatabaseTest, RefusesAHandleThatIsNotALiveConnection)
{
    Database other("Other");
    EXPECT_THROW(other.attach(0), DatabaseError);
    EXPECT_THROW(other.attach(connection.handle() + 8), DatabaseError);
    ConnectionHandle stale;
    {
        Connection gone("SQLITE", memoryParams());
        stale = gone.handle();
    }
    EXPECT_THROW(other.attach(stale), DatabaseError);
}

TEST_F(DatabaseTest, CursorAndFieldsByName)
{
    Query q("DATA_BASE");
    q.setSql("SELECT ID, NOME, QUANDO, PESO FROM T ORDER BY ID");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("nome").asString(), "um");
    EXPECT_EQ(q.fieldByName("QUANDO").type(), FieldType::DateTime);
    EXPECT_DOUBLE_EQ(q.fieldByName("quando").asDateTime(), 46371.5);
    EXPECT_EQ(q.fieldByName("ID").type(), FieldType::Integer);
    q.next();
    EXPECT_TRUE(q.fieldByName("PESO").isNull());
    EXPECT_TRUE(q.fieldByName("QUANDO").isNull());
    q.next();
    EXPECT_TRUE(q.eof());
    q.first();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    EXPECT_THROW(q.fieldByName("NOPE"), DatabaseError);
}

TEST_F(DatabaseTest, ReplacingTheTextClosesTheQuery)
{
    Query q;
    q.setSql("SELECT ID FROM T");
    q.open();
    ASSERT_TRUE(q.isOpen());
    q.setSql("SELECT NOME FROM T");
    EXPECT_FALSE(q.isOpen());
}

// A handler switches blocks off and on before every open, so a query goes
// back and forth between a few texts: each text has its own parameters,
// values of the names it shares with the text before are kept, and a name
// that went away comes back unbound.
TEST_F(DatabaseTest, TextsSwitchedBackAndForthKeepTheirOwnParameters)
{
    Query q;
    const std::string byId = "SELECT COUNT(*) N FROM T WHERE ID >= :LO AND NOME <> :NOME";
    const std::string all = "SELECT COUNT(*) N FROM T WHERE ID >= :LO";
    for (int round = 0; round < 3; ++round) {
        q.setSql(byId);
        ASSERT_EQ(q.params().size(), 2u);
        q.setParam("LO", Value::number(1));
        q.setParam("NOME", Value::text("um"));
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
        q.setSql(all);
        ASSERT_EQ(q.params().size(), 1u);
        EXPECT_TRUE(q.param("LO").bound);
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
        q.setSql(byId);
        EXPECT_FALSE(q.param("NOME").bound);
        EXPECT_TRUE(q.param("LO").bound);
    }
}

TEST_F(DatabaseTest, ClosingTheDatabaseClosesItsQueriesFirst)
{
    Query a, b;
    a.setSql("SELECT ID FROM T");
    b.setSql("SELECT NOME FROM T");
    a.open();
    b.open();
    database.close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(database.isConnected());
}

TEST_F(DatabaseTest, BindsByNameOneValueForEveryOccurrence)
{
    Query q;
    q.setSql("SELECT COUNT(*) N FROM T WHERE ID = :X OR ID = :x + 1");
    q.setParam("X", Value::number(1.0));   // whole numbers go as integers
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
}

// One text, two translations: a text column beside a number compares as
// numbers, beside a text as texts.
TEST_F(DatabaseTest, TextColumnBesideAParameterComparesByTheBoundType)
{
    Query ddl;
    ddl.setSql("CREATE TABLE C (COD VARCHAR2(5))");
    ddl.execute();
    for (const char *code : {"010", "10", "7"}) {
        ddl.setSql(std::string("INSERT INTO C VALUES ('") + code + "')");
        ddl.execute();
    }
    Query q;
    q.setSql("SELECT COUNT(*) N FROM C WHERE COD = :C");
    const std::vector<std::pair<Value, long long>> cases = {
        {Value::text("10"), 1}, {Value::number(10.0), 2}, {Value::integer(7), 1},
        {Value::text("010"), 1}, {Value::text("7.0"), 0}};
    for (const auto &[value, count] : cases) {
        q.close();
        q.setParam("C", value);
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), count) << value.toText();
    }
}

TEST_F(DatabaseTest, EmptyTextBindsAsNull)
{
    Query q;
    q.setSql("SELECT COUNT(*) N FROM T WHERE :S IS NULL");
    q.setParam("S", Value::text(""));
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
}

TEST_F(DatabaseTest, BeforeOpenRunsFirstAndItsErrorLeavesTheQueryClosed)
{
    Query q;
    q.setSql("SELECT ID FROM T WHERE ID = :X");
    q.beforeOpen = [](Query &self) { self.setParam("X", Value::integer(2)); };
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.close();
    q.beforeOpen = [](Query &) { throw ConversionError("'a' is not a valid integer value"); };
    EXPECT_THROW(q.open(), ConversionError);
    EXPECT_FALSE(q.isOpen());
}

TEST_F(DatabaseTest, ErrorsCarryOracleTexts)
{
    Query q;
    q.setSql("SELECT * FROM NAO_EXISTE");
    try {
        q.open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_EQ(std::string(e.what()), "ORA-00942: table or view does not exist");
        EXPECT_EQ(e.code(), 942);
    }
}

// Scalar subqueries nested deeper than the embedded engine's own parser
// reads: an Oracle-style refusal naming the construct.
TEST_F(DatabaseTest, SubqueriesNestedTooDeeplyForTheEngine)
{
    std::string text = "SELECT 1 FROM DUAL";
    for (int i = 0; i < 100; ++i)
        text = "SELECT (" + text + ") FROM DUAL";
    Query q;
    q.setSql(text);
    try {
        q.open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "ORA-03001: unimplemented feature: subqueries nested too deeply for the embedded engine");
    }
    std::string shallow = "SELECT 1 FROM DUAL";
    for (int i = 0; i < 10; ++i)
        shallow = "SELECT (" + shallow + ") FROM DUAL";
    q.setSql(shallow);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST(DatabaseAttach, AConnectionClosedByItsOwnerIsNotUsedAgain)
{
    Database db("Attached");
    Query q("Attached");
    q.setSql("SELECT 1 X FROM DUAL");
    {
        Connection host("SQLITE", memoryParams());
        db.attach(host.handle());
        q.open();
        q.close();
    }
    try {
        q.open();
        FAIL() << "used a closed connection";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), 3114);
    }
    EXPECT_FALSE(db.isConnected());
}

TEST(DatabaseSelfConnect, OpensFromItsParametersAndRunsAfterConnect)
{
    Database db("Self");
    db.params() = ParameterList({"SERVER NAME=:memory:"});
    std::vector<std::string> steps;
    db.afterConnect = [&](Database &) { steps.push_back("after"); };
    Query q("Self");
    q.setSql("SELECT 1 X FROM DUAL");
    q.open();
    EXPECT_EQ(steps, std::vector<std::string>{"after"});
    EXPECT_EQ(q.fieldByName("X").asInteger(), 1);
}

} // namespace
