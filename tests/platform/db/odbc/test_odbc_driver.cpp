// The ODBC driver against a real ODBC driver (SQLite's, through the
// platform's ODBC manager), reached the way the system reaches it: a
// database component whose parameters name the driver, and queries with
// named parameters.
#include "sqlite_odbc_source.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/odbc/odbc_driver.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

using namespace orven::db;
using orven::test::SqliteOdbcSource;

namespace {

ParameterList odbcParams(const std::string &file)
{
    return ParameterList(
        {"DRIVER NAME=ODBC",
         "ODBC CONNECTION STRING=" + SqliteOdbcSource::instance().connectionString(file),
         "USER NAME=tester"});
}

class OdbcDriverTest : public ::testing::Test {
protected:
    OdbcDriverTest()
        : m_file(SqliteOdbcSource::instance().newDatabase()), connection(odbcParams(m_file))
    {
        database.attach(connection.handle());
    }

    void exec(const std::string &sql)
    {
        Query q;
        q.setSql(sql);
        q.execute();
    }

    std::string m_file;
    Connection connection;
    Database database{"Data_Base"};
};

TEST_F(OdbcDriverTest, TheParametersChooseTheDriver)
{
    EXPECT_EQ(connection.driverName(), "ODBC");
    EXPECT_EQ(connection.userName(), "TESTER");
    // A database component that opens its own connection from its list.
    Database own("OWN");
    own.params() = odbcParams(m_file);
    Query q("OWN");
    q.setSql("SELECT 1 AS ONE");
    q.open();
    EXPECT_EQ(own.connection().driverName(), "ODBC");
    EXPECT_EQ(q.fieldByName("ONE").asInteger(), 1);
}

TEST_F(OdbcDriverTest, ADataSourceOfTheManager)
{
    Connection viaDsn(
        ParameterList({"DRIVER NAME=odbc", std::string("ODBC DSN=") + SqliteOdbcSource::kDsnName}));
    Database dsn("DSN");
    dsn.attach(viaDsn.handle());
    Query q("DSN");
    q.setSql("SELECT 'via the data source' AS T");
    q.open();
    EXPECT_EQ(q.fieldByName("T").asString(), "via the data source");
}

TEST_F(OdbcDriverTest, BindsAndReadsEveryValueType)
{
    exec("CREATE TABLE V (I INTEGER, BIG BIGINT, N NUMERIC, R DOUBLE, S VARCHAR(4000), "
         "D DATE, TS TIMESTAMP, B BLOB)");
    const double day = encodeDate(2024, 2, 29);
    const double when = encodeDateTime(2024, 2, 29, 13, 45, 10.25);
    Blob logo;
    logo.bytes.resize(100 * 1024 + 7); // several chunks of a read
    std::mt19937 random(15);
    for (unsigned char &b : logo.bytes)
        b = static_cast<unsigned char>(random());
    const std::string longText(40000, 'x');

    Query insert;
    insert.setSql("INSERT INTO V VALUES (:I, :BIG, :N, :R, :S, :D, :TS, :B)");
    insert.setParam("I", Value::integer(-42));
    insert.setParam("BIG", Value::integer(INT64_MAX));
    insert.setParam("N", Value::number(12.5));
    insert.setParam("R", Value::number(0.1));
    insert.setParam("S", Value::text("Câmara fria " + longText));
    insert.setParam("D", Value::date(day));
    insert.setParam("TS", Value::dateTime(when));
    insert.setParam("B", Value::blob(logo));
    insert.execute();
    // A row of nulls: a null of each kind, and '' and an empty BLOB are null as on Oracle.
    for (const char *name : {"I", "BIG", "N", "R", "D", "TS"})
        insert.clearParam(name);
    insert.setParam("S", Value::text(""));
    insert.setParam("B", Value::blob(Blob{}));
    insert.execute();

    Query q;
    q.setSql("SELECT I, BIG, N, R, S, D, TS, B FROM V ORDER BY I IS NULL");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("I").value(), Value::integer(-42));
    EXPECT_EQ(q.fieldByName("I").type(), FieldType::Integer);
    EXPECT_EQ(q.fieldByName("BIG").value(), Value::integer(INT64_MAX));
    EXPECT_EQ(q.fieldByName("N").value(), Value::number(12.5));
    EXPECT_EQ(q.fieldByName("R").value(), Value::number(0.1));
    EXPECT_EQ(q.fieldByName("R").type(), FieldType::Number);
    EXPECT_EQ(q.fieldByName("S").asString(), "Câmara fria " + longText);
    EXPECT_EQ(q.fieldByName("S").type(), FieldType::Text);
    EXPECT_EQ(q.fieldByName("D").type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("D").asDateTime(), day);
    EXPECT_EQ(q.fieldByName("TS").type(), FieldType::DateTime);
    EXPECT_NEAR(q.fieldByName("TS").asDateTime(), when, 0.5 / 86400000.0);
    EXPECT_EQ(formatDateTime(q.fieldByName("TS").asDateTime(), true), "29/02/2024 13:45:10");
    EXPECT_EQ(q.fieldByName("B").type(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName("B").value(), Value::blob(logo));

    q.next();
    for (const char *name : {"I", "BIG", "N", "R", "S", "D", "TS", "B"})
        EXPECT_TRUE(q.fieldByName(name).isNull()) << name;
}

TEST_F(OdbcDriverTest, ANameRepeatedInOneTextTakesOneValue)
{
    exec("CREATE TABLE T (A INTEGER, B INTEGER, C VARCHAR(10))");
    exec("INSERT INTO T VALUES (1, 1, 'x'), (1, 2, 'y'), (2, 1, 'z'), (3, 3, ':A')");
    Query q;
    // :A three times (two spellings), :b once, a quoted ':A' and a commented
    // one that are no parameters at all.
    q.setSql("SELECT C, :a AS ECHO FROM T\n"
             "WHERE (A = :A AND B = :A) OR (B = :b AND C <> ':A') -- not :A\n"
             "ORDER BY C");
    q.setParam("A", Value::integer(1));
    q.setParam("B", Value::integer(2));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("C").asString(), "x");
    EXPECT_EQ(q.fieldByName("ECHO").asInteger(), 1);
    q.next();
    EXPECT_EQ(q.fieldByName("C").asString(), "y");
}

TEST_F(OdbcDriverTest, WholeNumbersBeyondADoublesPrecision)
{
    exec("CREATE TABLE K (ID BIGINT, NOME VARCHAR(10))");
    const std::int64_t twoTo53 = 9007199254740992LL;
    Query insert;
    insert.setSql("INSERT INTO K VALUES (:ID, :NOME)");
    const std::pair<std::int64_t, const char *> rows[] = {{twoTo53, "even"},
                                                          {twoTo53 + 1, "odd"},
                                                          {-twoTo53 - 1, "negative"},
                                                          {INT64_MIN, "min"},
                                                          {2147483648LL, "int32+1"}};
    for (const auto &[id, name] : rows) {
        insert.setParam("ID", Value::integer(id));
        insert.setParam("NOME", Value::text(name));
        insert.execute();
    }
    Query q;
    q.setSql("SELECT ID, NOME FROM K WHERE ID = :ID");
    for (const auto &[id, name] : rows) {
        q.close();
        q.setParam("ID", Value::integer(id));
        q.open();
        ASSERT_EQ(q.recordCount(), 1) << name; // 2^53 + 1 is not 2^53
        EXPECT_EQ(q.fieldByName("NOME").asString(), name);
        EXPECT_EQ(q.fieldByName("ID").value(), Value::integer(id)) << name;
    }
    // A computed whole number comes back as an integer too.
    Query sum;
    sum.setSql("SELECT SUM(ID) AS S FROM K WHERE NOME IN ('even', 'odd')");
    sum.open();
    EXPECT_EQ(sum.fieldByName("S").value(), Value::integer(2 * twoTo53 + 1));
}

TEST_F(OdbcDriverTest, DatesWithTimes)
{
    exec("CREATE TABLE M (ID INTEGER, QUANDO TIMESTAMP)");
    const double times[] = {
        encodeDateTime(2023, 12, 31, 23, 59, 59), encodeDateTime(2024, 1, 1, 0, 0, 0),
        encodeDateTime(1999, 6, 15, 6, 30, 0.5), encodeDateTime(2024, 3, 1, 12, 0, 0)};
    Query insert;
    insert.setSql("INSERT INTO M VALUES (:ID, :QUANDO)");
    for (int i = 0; i < 4; ++i) {
        insert.setParam("ID", Value::integer(i));
        insert.setParam("QUANDO", Value::dateTime(times[i]));
        insert.execute();
    }
    Query q;
    q.setSql("SELECT ID, QUANDO FROM M ORDER BY ID");
    q.open();
    for (int i = 0; i < 4; ++i, q.next()) {
        EXPECT_EQ(q.fieldByName("QUANDO").type(), FieldType::DateTime);
        EXPECT_NEAR(q.fieldByName("QUANDO").asDateTime(), times[i], 0.5 / 86400000.0) << i;
    }
    // A date-time parameter compares with the column to the second.
    Query after;
    after.setSql("SELECT COUNT(*) AS N FROM M WHERE QUANDO > :DESDE");
    after.setParam("DESDE", Value::dateTime(encodeDateTime(2023, 12, 31, 23, 59, 58)));
    after.open();
    EXPECT_EQ(after.fieldByName("N").asInteger(), 3);
}

TEST_F(OdbcDriverTest, ErrorsCarryTheDriversCodeAndText)
{
    Query q;
    q.setSql("SELECT * FROM NAO_EXISTE WHERE X = :X");
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("no such table: NAO_EXISTE"), std::string::npos) << text;
        EXPECT_EQ(text.find("[unixODBC]"), std::string::npos) << text; // no vendor prefixes
        EXPECT_NE(text.find("SQLSTATE"), std::string::npos) << text;
        EXPECT_NE(e.code(), 0);
    }
    exec("CREATE TABLE U (ID INTEGER PRIMARY KEY)");
    exec("INSERT INTO U VALUES (1)");
    EXPECT_THROW(exec("INSERT INTO U VALUES (1)"), DatabaseError);
    // The connection goes on after an error.
    Query ok;
    ok.setSql("SELECT COUNT(*) AS N FROM U");
    ok.open();
    EXPECT_EQ(ok.fieldByName("N").asInteger(), 1);
}

TEST_F(OdbcDriverTest, StatementsThatReturnNoRows)
{
    exec("CREATE TABLE W (ID INTEGER)");
    // A change that meets no row is no error (the driver answers "no data").
    exec("DELETE FROM W WHERE ID = 1");
    exec("UPDATE W SET ID = 2 WHERE ID = 1");
    Query q;
    q.setSql("SELECT ID FROM W");
    q.open();
    EXPECT_EQ(q.fieldCount(), 1);
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.eof());
}

TEST_F(OdbcDriverTest, StatementHandlesAreReusedPerText)
{
    DriverConnection &driver = connection.driverConnection();
    Query q;
    q.setSql("SELECT :N + 1 AS V");
    for (int i = 0; i < 5; ++i) {
        q.close();
        q.setParam("N", Value::integer(i));
        q.open();
        EXPECT_EQ(q.fieldByName("V").asInteger(), i + 1);
    }
    EXPECT_EQ(odbc::cachedStatementCount(driver), 1u);
    // Past the limit the least recently used statement goes; none is lost.
    for (size_t i = 0; i < odbc::kStatementCacheSize + 5; ++i) {
        Query other;
        other.setSql("SELECT " + std::to_string(i) + " AS V");
        other.open();
        EXPECT_EQ(other.fieldByName("V").asInteger(), static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(odbc::cachedStatementCount(driver), odbc::kStatementCacheSize);
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("V").asInteger(), 5);
}

// Closes the connection under the driver as a manager does on a disconnect:
// its statements are freed with it.
void closeUnderTheDriver(Connection &connection)
{
    DriverConnection &driver = connection.driverConnection();
    for (void *statement : odbc::nativeStatementHandles(driver))
        ASSERT_TRUE(SQL_SUCCEEDED(SQLFreeHandle(SQL_HANDLE_STMT, statement)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDisconnect(odbc::nativeConnectionHandle(driver))));
}

// A query read forward keeps its statement open while the same text runs
// again (buffered and forward) and while the cache turns over past its
// limit: each run reads its own rows, and the text keeps one cached handle.
TEST_F(OdbcDriverTest, ForwardQueriesKeepTheirStatementWhileOthersRun)
{
    exec("CREATE TABLE F (ID INTEGER)");
    for (int id = 1; id <= 3; ++id)
        exec("INSERT INTO F VALUES (" + std::to_string(id) + ")");
    DriverConnection &driver = connection.driverConnection();
    const std::string text = "SELECT ID FROM F WHERE ID >= :LO ORDER BY ID";
    Query forward, twin, buffered;
    for (Query *q : {&forward, &twin, &buffered}) {
        q->setSql(text);
        q->setParam("LO", Value::integer(1));
    }
    forward.setForwardOnly(true);
    twin.setForwardOnly(true);
    forward.open();
    EXPECT_EQ(forward.recordCount(), -1);
    EXPECT_EQ(forward.fieldByName("ID").asInteger(), 1);
    twin.setParam("LO", Value::integer(2));
    twin.open();
    buffered.open();
    EXPECT_EQ(buffered.recordCount(), 3);
    for (size_t i = 0; i < odbc::kStatementCacheSize + 5; ++i) {
        Query other;
        other.setSql("SELECT " + std::to_string(i) + " AS V");
        other.open();
    }
    std::vector<std::int64_t> ids, twins;
    for (; !forward.eof(); forward.next())
        ids.push_back(forward.fieldByName("ID").asInteger());
    for (; !twin.eof(); twin.next())
        twins.push_back(twin.fieldByName("ID").asInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(twins, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(forward.recordCount(), 3);
    forward.first(); // runs again
    EXPECT_EQ(forward.fieldByName("ID").asInteger(), 1);
    forward.close();
    twin.close();
    EXPECT_EQ(odbc::cachedStatementCount(driver), odbc::kStatementCacheSize);
    buffered.close();
    buffered.open();
    EXPECT_EQ(buffered.recordCount(), 3);
}

std::string failureOf(const char *text)
{
    Query q;
    q.setSql(text);
    try {
        q.open();
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), 3114) << e.what();
        return e.what();
    }
    return "no error";
}

TEST_F(OdbcDriverTest, AConnectionClosedUnderTheDriverIsAnErrorThenConnectedAgain)
{
    EXPECT_EQ(failureOf("SELECT 1 AS V"), "no error");
    DriverConnection *closed = &connection.driverConnection();
    closeUnderTheDriver(connection);
    // The statement of this text is gone: the manager no longer knows its handle.
    EXPECT_EQ(failureOf("SELECT 1 AS V").rfind("Lost the connection to the database: ", 0), 0u);
    EXPECT_TRUE(closed->lost());
    // The next statement connects again, with the same parameters, and runs.
    Query q;
    q.setSql("SELECT 2 AS V");
    q.open();
    EXPECT_EQ(q.fieldByName("V").asInteger(), 2);
    EXPECT_FALSE(connection.driverConnection().lost());
}

// A database component that connected by itself sets up the new session
// as it set up the first: its after-connect runs again.
TEST_F(OdbcDriverTest, AComponentsOwnConnectionMadeAgainRunsItsAfterConnect)
{
    Database own("OWN");
    own.params() = odbcParams(m_file);
    int afterConnects = 0;
    own.afterConnect = [&](Database &) { ++afterConnects; };
    own.open();
    EXPECT_EQ(afterConnects, 1);
    closeUnderTheDriver(own.connection());
    Query q("OWN");
    q.setSql("SELECT 5 AS V");
    EXPECT_THROW(q.open(), DatabaseError);
    q.open();
    EXPECT_EQ(q.fieldByName("V").asInteger(), 5);
    EXPECT_EQ(afterConnects, 2);
}

TEST_F(OdbcDriverTest, ANewStatementOnAClosedConnectionIsAnError)
{
    closeUnderTheDriver(connection);
    const std::string message = failureOf("SELECT 3 AS V");
    EXPECT_EQ(message.rfind("Lost the connection to the database: ", 0), 0u) << message;
    EXPECT_NE(message.find("SQLSTATE 08003"), std::string::npos) << message;
}

TEST(OdbcConnect, AFailedConnectionSaysWhyAndNeverShowsThePassword)
{
    SqliteOdbcSource::instance(); // the tests' own ODBC configuration
    setenv("ORVEN_DATABASE_PASSWORD", "s3cret-from-settings", 1);
    struct Case {
        std::vector<std::string> params;
        const char *expected;
    };
    const Case cases[] = {
        {{"DRIVER NAME=ODBC", "ODBC DSN=no_such_source", "PASSWORD=s3cret"}, "IM002"},
        {{"DRIVER NAME=ODBC", "ODBC CONNECTION STRING=DRIVER=No Such Driver;PWD=s3cret"},
         "Cannot connect to the data source"},
        {{"DRIVER NAME=ODBC", "ODBC DSN=no_such_source"}, "IM002"},
        {{"DRIVER NAME=ODBC", "USER NAME=u", "PASSWORD=s3cret"}, "no data source"},
        // The manager echoes the library's name; here it is the password
        // too, so its whole text is withheld (a mask would show where it was).
        {{"DRIVER NAME=ODBC", "ODBC CONNECTION STRING=DRIVER=s3cret;PWD=s3cret"},
         "the driver's message was withheld because it contains the password (SQLSTATE 01000)"},
        {{"DRIVER NAME=ODBC", "ODBC CONNECTION STRING=DRIVER=/x/s;PWD=s"},
         "withheld because it contains the password"},
    };
    for (const Case &c : cases) {
        try {
            Connection connection{ParameterList(c.params)};
            ADD_FAILURE() << "connected with " << c.params[1];
        } catch (const DatabaseError &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
        }
    }
    unsetenv("ORVEN_DATABASE_PASSWORD");
}

} // namespace

namespace {

// The report run's "Cancelar" reaches a statement the ODBC driver runs:
// interrupt() from another thread (the screen's, while the driver waits on
// the data source) cancels it, the statement fails, and the connection
// runs the next one.
TEST_F(OdbcDriverTest, InterruptCancelsTheRunningStatement)
{
    exec("CREATE TABLE T (N INTEGER)");
    exec("INSERT INTO T VALUES (1)");
    for (int i = 0; i < 11; ++i) // 2,048 rows
        exec("INSERT INTO T SELECT N + 1 FROM T");
    // Billions of rows: the statement ends only when interrupted. An
    // interrupt that comes before it starts stops nothing, so the
    // interrupts go on until it has ended (a deadline keeps a fault from
    // hanging the test).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::atomic<bool> done{false};
    std::thread canceller([this, &done, deadline] {
        while (!done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            connection.interrupt();
        }
    });
    Query longa;
    longa.setSql("SELECT COUNT(*) FROM T A, T B, T C");
    EXPECT_THROW(longa.open(), DatabaseError);
    done = true;
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
    Query q;
    q.setSql("SELECT COUNT(*) AS N FROM T");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "2048");
}

} // namespace
