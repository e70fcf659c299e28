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
    q.setParam("X", Value::number(1.0)); // whole numbers go as integers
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
    const std::vector<std::pair<Value, long long>> cases = {{Value::text("10"), 1},
                                                            {Value::number(10.0), 2},
                                                            {Value::integer(7), 1},
                                                            {Value::text("010"), 1},
                                                            {Value::text("7.0"), 0}};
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
        EXPECT_EQ(std::string(e.what()), "ORA-03001: unimplemented feature: subqueries nested too "
                                         "deeply for the embedded engine");
    }
    std::string shallow = "SELECT 1 FROM DUAL";
    for (int i = 0; i < 10; ++i)
        shallow = "SELECT (" + shallow + ") FROM DUAL";
    q.setSql(shallow);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

// Every row and every field type read forward as the buffered query reads
// them, for texts whose columns are typed by declaration, by the adapter's
// date hints and by their values (a first value that is null included).
TEST_F(DatabaseTest, ForwardOnlyReadsWhatTheBufferedQueryReads)
{
    const std::vector<std::string> texts = {"SELECT ID, NOME, QUANDO, PESO FROM T ORDER BY ID",
                                            "SELECT CASE WHEN ID = 1 THEN NULL ELSE ID * 2 END D, "
                                            "QUANDO + 1 Q, :P X FROM T ORDER BY ID",
                                            "SELECT NOME FROM T WHERE ID > 5",
                                            "SELECT COUNT(*) N, SUM(PESO) S FROM T"};
    for (const std::string &text : texts) {
        Query buffered, forward;
        forward.setForwardOnly(true);
        for (Query *q : {&buffered, &forward}) {
            q->setSql(text);
            if (q->hasParam("P"))
                q->setParam("P", Value::text("p"));
            q->open();
        }
        ASSERT_EQ(forward.fieldCount(), buffered.fieldCount()) << text;
        for (int c = 0; c < forward.fieldCount(); ++c)
            EXPECT_EQ(forward.field(c).name(), buffered.field(c).name()) << text;
        int rows = 0;
        for (; !buffered.eof(); buffered.next(), forward.next(), ++rows) {
            ASSERT_FALSE(forward.eof()) << text;
            EXPECT_EQ(forward.recNo(), rows);
            for (int c = 0; c < forward.fieldCount(); ++c) {
                const Field &b = buffered.field(c), &f = forward.field(c);
                EXPECT_EQ(f.value().toText(), b.value().toText()) << text << " row " << rows;
                if (!b.isNull()) { // a column typed by its values is typed by a value
                    EXPECT_EQ(f.type(), b.type()) << text << " column " << b.name();
                }
            }
        }
        EXPECT_TRUE(forward.eof()) << text;
        EXPECT_EQ(forward.recordCount(), rows) << text;
        EXPECT_TRUE(forward.fieldByName(forward.field(0).name()).isNull()); // past the end
    }
}

// first() past the first row runs the statement again with the values it
// ran with, and no before-open handler; the count is known at the end.
TEST_F(DatabaseTest, ForwardOnlyRunsAgainToGoBackToTheFirstRow)
{
    Query q;
    q.setForwardOnly(true);
    q.setSql("SELECT ID FROM T WHERE ID >= :LO ORDER BY ID");
    int opens = 0;
    q.beforeOpen = [&opens](Query &self) {
        ++opens;
        self.setParam("LO", Value::integer(1));
    };
    q.open();
    EXPECT_EQ(q.recordCount(), -1);
    q.first(); // on the first row: nothing runs
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    q.next();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.setParam("LO", Value::integer(2)); // the next open's value, not this run's
    q.first();
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    q.next();
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(opens, 1);
    EXPECT_THROW(q.rows(), std::logic_error);
    q.setForwardOnly(false); // a change of mode closes the query
    EXPECT_FALSE(q.isOpen());
    q.open();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.rows().size(), 2u);
}

// A master read forward with its detail reopened per row, another query of
// the same text open at the same time, and writes to a table between its
// rows: each statement reads its own rows.
TEST_F(DatabaseTest, ForwardQueriesStayOpenBesideOtherStatements)
{
    Query master, twin, detail, write;
    master.setForwardOnly(true);
    twin.setForwardOnly(true);
    detail.setForwardOnly(true);
    const std::string text = "SELECT ID FROM T ORDER BY ID";
    master.setSql(text);
    twin.setSql(text);
    detail.setSql("SELECT COUNT(*) N FROM T WHERE ID <= :ID");
    write.setSql("CREATE TABLE W (ID INTEGER)");
    write.execute();
    write.setSql("INSERT INTO W VALUES (:ID)");
    std::vector<std::string> seen;
    master.open();
    twin.open();
    for (; !master.eof(); master.next()) {
        const std::int64_t id = master.fieldByName("ID").asInteger();
        detail.close();
        detail.setParam("ID", Value::integer(id));
        detail.open();
        write.setParam("ID", Value::integer(id));
        write.execute();
        seen.push_back(std::to_string(id) + ":" + detail.fieldByName("N").asString() + ":" +
                       twin.fieldByName("ID").asString());
        twin.next();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1:1", "2:2:2"}));
    EXPECT_TRUE(twin.eof());
    Query count;
    count.setSql("SELECT COUNT(*) N FROM W");
    count.open();
    EXPECT_EQ(count.fieldByName("N").asInteger(), 2);
    // The statements went back to the connection: the same texts run again.
    master.close();
    master.open();
    EXPECT_EQ(master.fieldByName("ID").asInteger(), 1);
}

// An error met on a later row comes out of next() in Oracle's words, and
// the statement runs again afterwards.
TEST_F(DatabaseTest, ForwardOnlyErrorOnALaterRow)
{
    Query q;
    q.setForwardOnly(true);
    // No ORDER BY: a sort would meet the error before the first row.
    q.setSql("SELECT CASE WHEN ID = 2 THEN TO_NUMBER(NOME) ELSE ID END V FROM T");
    q.open();
    EXPECT_EQ(q.fieldByName("V").asInteger(), 1);
    try {
        q.next();
        FAIL() << "no error on the second row";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), 1722) << e.what();
    }
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("V").asInteger(), 1);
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
