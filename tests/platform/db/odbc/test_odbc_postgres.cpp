// The ODBC driver against a real server over the network: a private
// PostgreSQL server (postgres_server.h) through PostgreSQL's ODBC driver,
// standing in for the ERP's Oracle server. What only a server shows: a
// server that stops answering at the login or in the middle of a statement
// (frozen with SIGSTOP), a server shut down and a session terminated in the
// middle of a statement, then the connection made again with its session
// set up anew; a password with the connection string's own punctuation;
// bytes, dates with milliseconds and the limits of 64-bit integers. The
// command-line tools are run against it too.
//
// Runs as one test program (one server for all), serially.
#include "postgres_server.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>

using namespace orven::db;
using orven::test::PostgresServer;
using orven::test::shellQuote;
using Clock = std::chrono::steady_clock;

namespace {

// Blanks and the punctuation of connection strings and SQL texts.
const std::string kPassword = "p w; } = \" ' {x";

PostgresServer &server() { return PostgresServer::instance(); }

ParameterList params(const std::string &user, const std::string &password)
{
    return ParameterList({"DRIVER NAME=ODBC",
                          "ODBC CONNECTION STRING=" + server().connectionString(),
                          "USER NAME=" + user, "PASSWORD=" + password});
}

std::unique_ptr<Connection> admin()
{
    return std::make_unique<Connection>(
        params(PostgresServer::kAdmin, PostgresServer::kAdminPassword));
}

Value scalar(Connection &c, const std::string &text, const std::vector<Value> &values = {})
{
    const ResultSet r = c.run(text, values);
    if (r.rows.empty() || r.rows[0].empty())
        throw std::runtime_error("no value from " + text);
    return r.rows[0][0];
}

std::string failureOf(Connection &c, const std::string &text)
{
    try {
        c.run(text, {});
    } catch (const DatabaseError &e) {
        return e.what();
    }
    return "no error";
}

// The statements the timeouts must end sleep for two minutes, and a
// frozen server never answers: ending within half a minute shows the
// timeout ended them, on however loaded a machine.
constexpr double kWellBeforeItsEnd = 30.0;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits until a session runs the statement `text` (its whole text; of the
// session `pid` when given), as another session sees it; returns the
// session's server process, 0 when none began within a minute. A fault a
// test injects "in the middle of a statement" waits for this, not for a
// guess of time.
pid_t runningBackend(const std::string &text, pid_t pid = 0)
{
    Connection watcher(params(PostgresServer::kAdmin, PostgresServer::kAdminPassword));
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        const ResultSet r = watcher.run(
            "SELECT pid FROM pg_stat_activity WHERE state = 'active' AND query = ?1 "
            "AND (pid = ?2::INTEGER OR ?2::INTEGER = 0) AND pid <> pg_backend_pid()",
            {Value::text(text), Value::integer(pid)});
        if (!r.rows.empty() && !r.rows[0].empty() && !r.rows[0][0].isNull())
            return static_cast<pid_t>(r.rows[0][0].toInteger());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

std::string sqlLiteral(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

class PostgresOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server().unavailable().empty())
            GTEST_SKIP() << "the private PostgreSQL server cannot start: "
                         << server().unavailable();
        if (!server().running())
            server().start();
        static const bool roles = [] {
            auto a = admin();
            a->run("CREATE ROLE orven_user NOLOGIN", {});
            a->run("CREATE ROLE orven LOGIN PASSWORD " + sqlLiteral(kPassword), {});
            a->run("GRANT orven_user TO orven", {});
            return true;
        }();
        (void)roles;
    }

    void TearDown() override
    {
        for (pid_t pid : m_frozen)
            kill(pid, SIGCONT);
        unsetenv("ORVEN_DATABASE_LOGIN_TIMEOUT");
        unsetenv("ORVEN_DATABASE_QUERY_TIMEOUT");
        unsetenv("ORVEN_DATABASE_PASSWORD");
        if (!server().running())
            server().start();
    }

    // SIGSTOP to pid once its session runs the statement `text` (from
    // another thread, since the test's own thread is waiting on the server
    // by then).
    std::thread freezeWhenRunning(pid_t pid, const std::string &text)
    {
        m_frozen.push_back(pid);
        return std::thread([pid, text] {
            if (runningBackend(text, pid) == pid)
                kill(pid, SIGSTOP);
        });
    }
    void thaw(pid_t pid) { kill(pid, SIGCONT); }

    // What the owner of a connection sets on every session: the role and
    // a company, counted so a test sees it ran again.
    void setUpSessions(Connection &c)
    {
        auto setup = [this](Connection &session) {
            ++m_setups;
            session.run("SET ROLE orven_user", {});
            session.run("SELECT set_config('orven.empresa', ?1, false)", {Value::text("7")});
        };
        setup(c);
        c.setSessionSetup(setup);
    }
    void expectSessionSetUp(Connection &c, int times)
    {
        EXPECT_EQ(m_setups, times);
        EXPECT_EQ(scalar(c, "SELECT current_user").toText(), "orven_user");
        EXPECT_EQ(scalar(c, "SELECT current_setting('orven.empresa')").toText(), "7");
    }

    std::vector<pid_t> m_frozen;
    int m_setups = 0;
};

TEST_F(PostgresOdbc, BytesDatesWithMillisecondsAndTheLimitsOf64BitIntegers)
{
    Connection c(params("orven", kPassword));
    c.run("CREATE TEMP TABLE t (n BIGINT, b BYTEA, d TIMESTAMP(3))", {});
    Blob bytes;
    for (int i = 0; i < 3 * 256; ++i)
        bytes.bytes.push_back(static_cast<unsigned char>(i % 256));
    const double moment = encodeDateTime(2024, 2, 29, 13, 45, 10.123);
    const std::int64_t limits[] = {std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max(),
                                   9007199254740993LL,
                                   -9007199254740993LL,
                                   2147483648LL,
                                   0};
    for (const std::int64_t n : limits)
        c.run("INSERT INTO t VALUES (?1, ?2, ?3)",
              {Value::integer(n), Value::blob(bytes), Value::dateTime(moment)});
    const ResultSet r = c.run("SELECT n, b, d FROM t ORDER BY n", {});
    ASSERT_EQ(r.rows.size(), std::size(limits));
    std::vector<std::int64_t> sorted(std::begin(limits), std::end(limits));
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(r.rows[i][0], Value::integer(sorted[i]));
        EXPECT_EQ(r.rows[i][1].toBlob(), bytes);
        const CalendarDate d = decodeDateTime(r.rows[i][2].toDateTime());
        EXPECT_EQ(
            std::vector<int>({d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond}),
            std::vector<int>({2024, 2, 29, 13, 45, 10, 123}));
    }
    // The server's own numbers: exact, and never rounded beyond 64 bits.
    EXPECT_EQ(scalar(c, "SELECT 9007199254740993::BIGINT + ?1", {Value::integer(0)}),
              Value::integer(9007199254740993LL));
    EXPECT_EQ(scalar(c, "SELECT 1::NUMERIC / 4").toText(), "0.25");
    EXPECT_THROW(c.run("SELECT 99999999999999999999::NUMERIC", {}), ConversionError);
    // A parameter echoed back keeps its milliseconds.
    const CalendarDate echoed = decodeDateTime(
        scalar(c, "SELECT ?1::TIMESTAMP(3)", {Value::dateTime(moment)}).toDateTime());
    EXPECT_EQ(echoed.millisecond, 123);
}

TEST_F(PostgresOdbc, APasswordWithBlanksAndTheStringsPunctuation)
{
    // In the parameters, and from the settings.
    Connection fromParams(params("orven", kPassword));
    EXPECT_EQ(fromParams.userName(), "ORVEN");
    setenv("ORVEN_DATABASE_PASSWORD", kPassword.c_str(), 1);
    Connection fromSettings(ParameterList(
        {"DRIVER NAME=ODBC", "ODBC CONNECTION STRING=" + server().connectionString("orven")}));
    EXPECT_EQ(scalar(fromSettings, "SELECT current_user").toText(), "orven");
    // A wrong one says so without showing either.
    try {
        Connection wrong(params("orven", kPassword + "!"));
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const DatabaseError &e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("password authentication failed"), std::string::npos) << message;
        EXPECT_EQ(message.find("p w;"), std::string::npos) << message;
        EXPECT_EQ(message.find("***"), std::string::npos) << message;
    }
}

TEST_F(PostgresOdbc, AQueryTimeoutEndsALongStatementAndTheSessionGoesOn)
{
    setenv("ORVEN_DATABASE_QUERY_TIMEOUT", "1", 1);
    Connection c(params("orven", kPassword));
    const Value backend = scalar(c, "SELECT pg_backend_pid()");
    const auto start = Clock::now();
    const std::string message = failureOf(c, "SELECT pg_sleep(120)");
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_NE(message.find("the statement did not end within the query timeout of 1 s "
                           "(setting database/query_timeout)"),
              std::string::npos)
        << message;
    // The server ended the statement itself: the same session goes on.
    EXPECT_EQ(scalar(c, "SELECT pg_backend_pid()"), backend);
}

TEST_F(PostgresOdbc, AFrozenServerEndsTheLoginWithinTheLoginTimeout)
{
    setenv("ORVEN_DATABASE_LOGIN_TIMEOUT", "2", 1);
    const pid_t postmaster = server().postmasterPid();
    m_frozen.push_back(postmaster);
    kill(postmaster, SIGSTOP);
    const auto start = Clock::now();
    try {
        Connection c(params("orven", kPassword));
        ADD_FAILURE() << "connected to a frozen server";
    } catch (const DatabaseError &e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Cannot connect to the data source: the server did not answer "
                               "the login within the login timeout of 2 s "
                               "(setting database/login_timeout)"),
                  std::string::npos)
            << message;
    }
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    thaw(postmaster);
    Connection again(params("orven", kPassword));
    EXPECT_EQ(scalar(again, "SELECT 1"), Value::integer(1));
}

TEST_F(PostgresOdbc, AServerFrozenMidStatementEndsItWithinTheQueryTimeout)
{
    setenv("ORVEN_DATABASE_QUERY_TIMEOUT", "2", 1);
    Connection c(params("orven", kPassword));
    setUpSessions(c);
    const pid_t backend = static_cast<pid_t>(scalar(c, "SELECT pg_backend_pid()").toInteger());
    std::thread freezer = freezeWhenRunning(backend, "SELECT pg_sleep(120)");
    const auto start = Clock::now();
    const std::string message = failureOf(c, "SELECT pg_sleep(120)");
    freezer.join();
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_EQ(message.rfind("Lost the connection to the database: the statement did not end "
                            "within the query timeout of 2 s (setting database/query_timeout)",
                            0),
              0u)
        << message;
    // The next statement connects again and sets the session up anew,
    // while the abandoned call still waits on the frozen session.
    EXPECT_NE(scalar(c, "SELECT pg_backend_pid()").toInteger(), backend);
    expectSessionSetUp(c, 2);
    thaw(backend);
}

// A server that stalls past the query timeout and then answers again: the
// call given up on ends on its own thread, reads its rows into what it
// alone still holds and closes its session; the program goes on, on a new
// session. Several rounds, since a write into released memory does not
// always crash at once.
TEST_F(PostgresOdbc, AServerStalledPastTheQueryTimeoutThenAnsweringAgainLeavesTheProgramStanding)
{
    const std::string stalled = "SELECT g, repeat('x', 100) FROM generate_series(1, 1000) g, "
                                "(SELECT pg_sleep(2)) s";
    setenv("ORVEN_DATABASE_QUERY_TIMEOUT", "1", 1);
    Connection c(params("orven", kPassword));
    std::unique_ptr<Connection> watcher = admin();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const auto backend = static_cast<pid_t>(scalar(c, "SELECT pg_backend_pid()").toInteger());
        std::thread freezer = freezeWhenRunning(backend, stalled);
        const std::string message = failureOf(c, stalled);
        freezer.join();
        EXPECT_EQ(message.rfind("Lost the connection to the database: ", 0), 0u) << message;
        thaw(backend);
        // The abandoned call has its rows and lets its session go.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline &&
               !watcher->run("SELECT 1 FROM pg_stat_activity WHERE pid = ?1::INTEGER",
                             {Value::integer(backend)})
                    .rows.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_LT(Clock::now(), deadline) << "the abandoned session stays";
        EXPECT_EQ(scalar(c, "SELECT 7").toInteger(), 7);
    }
}

// A server frozen while a cursor reads its rows (fetched from the server a
// hundred at a time) ends the reading within the query timeout too; rows
// the server never sent are not made up.
TEST_F(PostgresOdbc, AServerFrozenWhileACursorReadsEndsItWithinTheQueryTimeout)
{
    setenv("ORVEN_DATABASE_QUERY_TIMEOUT", "2", 1);
    Connection c(ParameterList({"DRIVER NAME=ODBC",
                                "ODBC CONNECTION STRING=" + server().connectionString() +
                                    ";UseDeclareFetch=1;Fetch=100",
                                "USER NAME=orven", "PASSWORD=" + kPassword}));
    const auto backend = static_cast<pid_t>(scalar(c, "SELECT pg_backend_pid()").toInteger());
    const std::unique_ptr<RowCursor> cursor =
        c.open("SELECT g FROM generate_series(1, 100000) g", {});
    std::vector<Value> row;
    ASSERT_TRUE(cursor->fetch(row));
    EXPECT_EQ(row[0].toInteger(), 1);
    m_frozen.push_back(backend);
    kill(backend, SIGSTOP);
    const auto start = Clock::now();
    std::string message = "no error";
    std::int64_t last = 1;
    try {
        while (cursor->fetch(row))
            last = row[0].toInteger();
    } catch (const DatabaseError &e) {
        message = e.what();
    }
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_LT(last, 100000);
    EXPECT_EQ(message.rfind("Lost the connection to the database: the statement did not end "
                            "within the query timeout of 2 s",
                            0),
              0u)
        << message;
    EXPECT_EQ(scalar(c, "SELECT 3").toInteger(), 3); // on a new session
    thaw(backend);
}

TEST_F(PostgresOdbc, AServerStoppedMidStatementIsALostConnectionThenConnectedAgain)
{
    Connection c(params("orven", kPassword));
    setUpSessions(c);
    const auto backend = static_cast<pid_t>(scalar(c, "SELECT pg_backend_pid()").toInteger());
    std::thread stopper([backend] {
        runningBackend("SELECT pg_sleep(120)", backend);
        server().stop();
    });
    const auto start = Clock::now();
    const std::string message = failureOf(c, "SELECT pg_sleep(120)");
    stopper.join();
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_EQ(message.rfind("Lost the connection to the database: ", 0), 0u) << message;
    // While the server is down the next statement tries once and says so.
    const std::string down = failureOf(c, "SELECT 1");
    EXPECT_EQ(down.rfind("Not connected to the database: the connection was lost and "
                         "connecting again failed: ",
                         0),
              0u)
        << down;
    EXPECT_EQ(m_setups, 1);
    server().start();
    EXPECT_EQ(scalar(c, "SELECT 2"), Value::integer(2));
    expectSessionSetUp(c, 2);
}

TEST_F(PostgresOdbc, ASessionTerminatedMidStatementIsALostConnectionThenConnectedAgain)
{
    Connection c(params("orven", kPassword));
    setUpSessions(c);
    const Value backend = scalar(c, "SELECT pg_backend_pid()");
    std::thread terminator([backend] {
        runningBackend("SELECT pg_sleep(120)", static_cast<pid_t>(backend.toInteger()));
        admin()->run("SELECT pg_terminate_backend(?1::INTEGER)", {backend});
    });
    const auto start = Clock::now();
    const std::string message = failureOf(c, "SELECT pg_sleep(120)");
    terminator.join();
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_EQ(message.rfind("Lost the connection to the database: ", 0), 0u) << message;
    EXPECT_NE(scalar(c, "SELECT pg_backend_pid()"), backend);
    expectSessionSetUp(c, 2);
}

// The tools as a user runs them against the server.
struct ToolRun {
    int status;
    std::string output;
};

ToolRun runTool(const std::string &command)
{
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
        output.append(buffer, n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, output};
}

TEST_F(PostgresOdbc, TheToolsEndWithinTheTimeoutsAndNameTheFailedStep)
{
    setenv("ORVEN_DATABASE_PASSWORD", kPassword.c_str(), 1);
    const std::string odbc = shellQuote(server().connectionString("orven"));
    auto start = Clock::now();
    ToolRun r = runTool("ORVEN_DATABASE_QUERY_TIMEOUT=1 " + std::string(ORVEN_SQL) + " --odbc " +
                        odbc + " 'SELECT pg_sleep(120)'");
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("query timeout of 1 s"), std::string::npos) << r.output;

    // Its session frozen in the middle of the statement: the tool still
    // ends, although the abandoned call never returns.
    std::thread freezer([this] {
        if (const pid_t pid = runningBackend("SELECT pg_sleep(121)")) {
            m_frozen.push_back(pid);
            kill(pid, SIGSTOP);
        }
    });
    start = Clock::now();
    r = runTool("ORVEN_DATABASE_QUERY_TIMEOUT=1 " + std::string(ORVEN_SQL) + " --odbc " + odbc +
                " 'SELECT pg_sleep(121)'");
    freezer.join();
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("query timeout of 1 s"), std::string::npos) << r.output;
    ASSERT_EQ(m_frozen.size(), 1u) << "the tool's session was not found to freeze";

    const pid_t postmaster = server().postmasterPid();
    m_frozen.push_back(postmaster);
    kill(postmaster, SIGSTOP);
    start = Clock::now();
    r = runTool("ORVEN_DATABASE_LOGIN_TIMEOUT=1 " + std::string(ORVEN_SQL) + " --odbc " + odbc +
                " 'SELECT 1'");
    EXPECT_LT(secondsSince(start), kWellBeforeItsEnd);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("login timeout of 1 s"), std::string::npos) << r.output;
    r = runTool("QT_QPA_PLATFORM=offscreen ORVEN_DATABASE_LOGIN_TIMEOUT=1 " +
                std::string(ORVEN_HOST) + " --odbc " + odbc);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("orven-host: connecting to the database: Cannot connect to the data "
                            "source: the server did not answer the login"),
              std::string::npos)
        << r.output;
    thaw(postmaster);

    // The server is not the ERP's: the company cannot be set, and the host
    // says at which step it stopped.
    r = runTool("QT_QPA_PLATFORM=offscreen " + std::string(ORVEN_HOST) + " --odbc " + odbc);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("orven-host: setting the company (ORVEN.PKG_ORVEN.SET_EMPRESA): "),
              std::string::npos)
        << r.output;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Nothing of the machine's settings reaches the tests.
    setenv("ORVEN_SETTINGS", "/nonexistent/orven.ini", 1);
    for (const char *name :
         {"ORVEN_DATABASE_PASSWORD", "ORVEN_DATABASE_USER_NAME", "ORVEN_DATABASE_ROLE_PASSWORD",
          "ORVEN_DATABASE_LOGIN_TIMEOUT", "ORVEN_DATABASE_QUERY_TIMEOUT"})
        unsetenv(name);
    return RUN_ALL_TESTS();
}
