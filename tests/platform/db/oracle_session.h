// A test's own in-memory database with the Oracle dialect's functions, its
// tables made by a fixture script, for the tests of the adapter's rewrites.
#pragma once

#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orven::dbtest {

class OracleSessionTest : public ::testing::Test {
protected:
    explicit OracleSessionTest(const char *fixtureSql) : m_fixtureSql(fixtureSql) {}

    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_session.db), SQLITE_OK);
        db::sqlite::registerOracleFunctions(m_session);
        ASSERT_EQ(sqlite3_exec(m_session.db, m_fixtureSql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_session.db);
    }
    void TearDown() override { sqlite3_close(m_session.db); }

    db::sqlite::Session m_session;

private:
    const char *m_fixtureSql;
};

} // namespace orven::dbtest
