// A long statement and the screen that waits for it: the embedded engine
// calls the statement-wait handler while the statement runs, and an
// interrupt from there stops it with Oracle's "user requested cancel"; the
// connection then runs the next statement as usual, and an interrupt with
// nothing running stops nothing.
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/statement_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace orven::db;

namespace {

class StatementWaitTest : public ::testing::Test {
protected:
    Connection connection{"SQLITE", ParameterList({"SERVER NAME=:memory:", "USER NAME=tester"})};

    void SetUp() override
    {
        connection.run("CREATE TABLE T (N NUMBER)", {});
        connection.run("INSERT INTO T VALUES (1)", {});
        for (int i = 0; i < 11; ++i) // 2,048 rows
            connection.run("INSERT INTO T SELECT N + 1 FROM T", {});
    }
    void TearDown() override { setStatementWaitHandler({}); }

    // Billions of rows: it ends only when interrupted.
    static constexpr const char *kLonga = "SELECT COUNT(*) FROM T A, T B, T C";
    // The same rows under a GROUP BY that runs in two steps: the interrupt
    // stops the query under the partial groups.
    static constexpr const char *kLongaAgrupada =
        "SELECT N, COUNT(*) C FROM (SELECT A.N FROM T A, T B, T C) TM GROUP BY N";
};

TEST_F(StatementWaitTest, TheHandlerRunsDuringTheStatementAndItsInterruptStopsIt)
{
    for (const char *longa : {kLonga, kLongaAgrupada}) {
        // The statement never ends by itself: the handler is called again
        // and again, and its third call interrupts it. Once interrupted,
        // the statement stops where it stands: no further call.
        int calls = 0, callsAfterInterrupt = 0;
        setStatementWaitHandler([&] {
            if (++calls == 3)
                connection.interrupt();
            else if (calls > 3)
                ++callsAfterInterrupt;
        });
        try {
            connection.run(longa, {});
            ADD_FAILURE() << "the statement was not interrupted: " << longa;
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), kCancelledCode) << longa;
            EXPECT_STREQ(e.what(), "ORA-01013: user requested cancel of current operation");
        }
        EXPECT_EQ(calls, 3) << longa;
        EXPECT_EQ(callsAfterInterrupt, 0) << longa;
        setStatementWaitHandler({});
        const ResultSet r = connection.run("SELECT COUNT(*) FROM T", {});
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toText(), "2048");
    }
}

TEST_F(StatementWaitTest, AnInterruptWithNothingRunningStopsNothing)
{
    connection.interrupt();
    const ResultSet r = connection.run("SELECT COUNT(*) FROM T A, T B WHERE A.N = 1", {});
    EXPECT_EQ(r.rows[0][0].toText(), "2048");
}

// A cursor still open (a report's box list its preview left half read)
// keeps no cancel alive: the statement cancelled stops, the next ones run,
// and the open cursor reads on.
TEST_F(StatementWaitTest, ACancelStopsOnlyTheStatementRunningThoughACursorIsOpen)
{
    const std::unique_ptr<RowCursor> open =
        connection.open("SELECT N FROM T ORDER BY N", {});
    std::vector<Value> row;
    ASSERT_TRUE(open->fetch(row));
    EXPECT_EQ(row[0].toText(), "1");
    for (int cancel = 0; cancel < 2; ++cancel) {
        int calls = 0;
        setStatementWaitHandler([&] {
            if (++calls == 2)
                connection.interrupt();
        });
        try {
            connection.run(kLonga, {});
            ADD_FAILURE() << "the statement was not interrupted";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), kCancelledCode);
        }
        setStatementWaitHandler({});
        const ResultSet r = connection.run("SELECT COUNT(*) FROM T WHERE N > 1", {});
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toText(), "2047");
    }
    ASSERT_TRUE(open->fetch(row));
    EXPECT_EQ(row[0].toText(), "2");
}

TEST_F(StatementWaitTest, TheHandlerIsNotCalledFromInsideItself)
{
    int depth = 0, deepest = 0, calls = 0;
    setStatementWaitHandler([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        statementWaiting(); // a handler that pumps events may get here again
        if (++calls == 4)
            connection.interrupt();
        --depth;
    });
    EXPECT_THROW(connection.run(kLonga, {}), DatabaseError);
    EXPECT_EQ(deepest, 1);
}

} // namespace
