// Oracle's built-in functions on the embedded engine: each function's
// Oracle semantics as a table of SQLite expressions and their results, on an
// in-memory database with a fixed clock and session user.
#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/oracle_builtins.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

using namespace orven::db::sqlite;

namespace {

// 2026-12-15 08:05:09 as a day number since 1899-12-30.
constexpr double fixedNow = 46371.0 + (8 * 3600 + 5 * 60 + 9) / 86400.0;

// Each test gets its own in-memory database with the functions registered on it, so nothing one
// test creates reaches another. The tests are tables of expression and expected text: checkAll
// hands each row to eval, which runs the expression through SQLite itself, so registration,
// argument passing and the result's storage class are tested together with the function.
class OracleFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and Google Test then skips the test body, but TearDown
        // still runs.
        ASSERT_EQ(sqlite3_open(":memory:", &m_session.db), SQLITE_OK);
        m_session.user = "ALICE";
        registerOracleFunctions(m_session);
        // setClock takes no session, so the fixed clock does not go away with m_session. TearDown
        // has to put nullptr back, or the clock would stay set for the tests that run after this
        // one.
        setClock([] { return fixedNow; });
    }
    void TearDown() override
    {
        setClock(nullptr);
        // sqlite3_close refuses a connection that still has an unfinalized statement, which is why
        // eval finalizes its statement before it returns.
        sqlite3_close(m_session.db);
    }

    // "int:1", "real:2.5", "text:abc", "null", or "error:<message>".
    std::string eval(const std::string &expression)
    {
        const std::string sql = "SELECT " + expression;
        sqlite3_stmt *stmt = nullptr;
        // When preparing fails SQLite leaves stmt null, so this early return has nothing to
        // finalize.
        if (sqlite3_prepare_v2(m_session.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("error:") + sqlite3_errmsg(m_session.db);
        std::string out;
        // An error raised inside a function, such as ORA-01722 from ora_to_number('abc'), shows up
        // when the row is stepped. The message is copied into out before the statement is
        // finalized, as SQLite owns the buffer and later calls may overwrite it.
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            out = std::string("error:") + sqlite3_errmsg(m_session.db);
        } else {
            // The storage class is made part of the result, so a whole value returned as a float
            // does not pass for an integer: ora_to_number('10.0') must give "int:10", and
            // "real:10" would fail.
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_NULL: out = "null"; break;
            case SQLITE_INTEGER:
                out = "int:" + std::to_string(sqlite3_column_int64(stmt, 0));
                break;
            case SQLITE_FLOAT: {
                char buffer[64];
                // Ten significant digits leave out the noise of binary fractions, so 2.68 prints
                // as "real:2.68" and not as a long tail of digits.
                std::snprintf(buffer, sizeof buffer, "real:%.10g", sqlite3_column_double(stmt, 0));
                out = buffer;
                break;
            }
            default:
                out = std::string("text:") +
                      reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }

    struct Case {
        const char *expression;
        const char *expected;
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one has failed, and the
    // expression printed with the failure tells which row it was.
    void checkAll(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    }

    Session m_session;
};

// Both the comma and the point are decimal signs, and blanks are taken around a number but not
// inside it. A value without a fraction comes back as an integer however it was written, so '1e3'
// gives int:1000.
TEST_F(OracleFunctions, ToNumberAcceptsBlanksAndGivesIntegersForWholeValues)
{
    checkAll({{"ora_to_number('10')", "int:10"},
              {"ora_to_number(' 12.50 ')", "real:12.5"},
              {"ora_to_number('12,5')", "real:12.5"},
              {"ora_to_number('-7')", "int:-7"},
              {"ora_to_number('10.0')", "int:10"},
              {"ora_to_number('1e3')", "int:1000"},
              {"ora_to_number(3.0)", "int:3"},
              {"ora_to_number('')", "null"},
              {"ora_to_number(NULL)", "null"},
              {"ora_to_number('abc')", "error:ORA-01722: invalid number"},
              {"ora_to_number('1 2')", "error:ORA-01722: invalid number"},
              {"ora_to_number('-')", "error:ORA-01722: invalid number"}});
}

// Without FM the first position belongs to the sign: 1 under '09' is three characters, a blank and
// "01". A number too wide fills that whole width with #, so 123 gives "###". FM drops the padding,
// and a 9 after the decimal point then drops trailing zeros where a 0 keeps them.
TEST_F(OracleFunctions, ToCharOfNumbersFollowsTheFormat)
{
    checkAll({{"ora_to_char(1, '09')", "text: 01"},
              {"ora_to_char(-1, '09')", "text:-01"},
              {"ora_to_char(123, '09')", "text:###"},
              {"ora_to_char(0, '99')", "text:  0"},
              {"ora_to_char(5, '999')", "text:   5"},
              {"ora_to_char(0.5, '90.99')", "text:  0.50"},
              {"ora_to_char(1234.5, 'FM9G990D00')", "text:1,234.50"},
              {"ora_to_char(1.5, 'FM999.99')", "text:1.5"},
              {"ora_to_char(7, 'FM00')", "text:07"},
              {"ora_to_char('3', '09')", "text: 03"},
              {"ora_to_char(NULL, '09')", "null"},
              {"ora_to_char(2.0)", "text:2"},
              {"ora_to_char(0.5)", "text:.5"},
              {"ora_to_char(-0.25)", "text:-.25"},
              {"ora_to_char('abc')", "text:abc"}});
}

// The whole part counts days and the fraction is the time of day: 36526 is 01/01/2000 and .75 of a
// day is 18:00. Without a format the text is read as DD/MM/YYYY, and a number given to ora_to_date
// passes through unchanged.
TEST_F(OracleFunctions, DatesAreDayNumbersSince1899_12_30)
{
    checkAll({{"ora_to_date('01/01/2000', 'DD/MM/YYYY')", "int:36526"},
              {"ora_to_char(36526.75, 'DD/MM/YYYY HH24:MI:SS')", "text:01/01/2000 18:00:00"},
              {"ora_to_char(ora_to_date('15/12/2026 08:05:09', 'DD/MM/YYYY HH24:MI:SS'), "
               "'DD/MM/YYYY HH24:MI:SS')",
               "text:15/12/2026 08:05:09"},
              {"ora_to_char(ora_to_date('15/12/2026'), 'DD/MM/YYYY')", "text:15/12/2026"},
              {"ora_to_date('31/02/2026', 'DD/MM/YYYY')",
               "error:ORA-01839: date not valid for month specified"},
              {"ora_to_date('32/01/2026', 'DD/MM/YYYY')",
               "error:ORA-01847: day of month must be between 1 and last day of month"},
              {"ora_to_date('15/13/2026', 'DD/MM/YYYY')", "error:ORA-01843: not a valid month"},
              {"ora_to_date('15/12/2026 x', 'DD/MM/YYYY')",
               "error:ORA-01830: date format picture ends before converting entire input string"},
              {"ora_to_date('', 'DD/MM/YYYY')", "null"},
              {"ora_to_date(36526.5)", "real:36526.5"}});
}

// Truncation goes towards zero and floor goes down, hence -2 for -2.7 but -3 for -2.5. Halves
// round away from zero. 2.675 has no exact binary form and lies slightly below its decimal value,
// so rounding the raw double would give 2.67 where 2.68 is expected. The remainder takes the sign
// of the dividend, and a divisor of 0 returns the dividend.
TEST_F(OracleFunctions, TruncAndRoundOfNumbersAndDates)
{
    checkAll({{"ora_trunc(36526.75)", "int:36526"},
              {"ora_trunc(-2.7)", "int:-2"},
              {"ora_trunc(2.789, 2)", "real:2.78"},
              {"ora_trunc(1234, -2)", "int:1200"},
              {"ora_trunc(ora_to_date('15/12/2026 10:00:00'), 'MM') = ora_to_date('01/12/2026')",
               "int:1"},
              {"ora_trunc(ora_to_date('15/12/2026'), 'YYYY') = ora_to_date('01/01/2026')", "int:1"},
              {"ora_trunc(NULL)", "null"},
              {"ora_trunc('x')", "error:ORA-01722: invalid number"},
              {"ora_round(2.675, 2)", "real:2.68"},
              {"ora_round(2.5)", "int:3"},
              {"ora_round(-2.5)", "int:-3"},
              {"ora_round(1234.5678, -2)", "int:1200"},
              {"ora_floor(-2.5)", "int:-3"},
              {"ora_ceil(2.1)", "int:3"},
              {"ora_mod(10, 3)", "int:1"},
              {"ora_mod(-10, 3)", "int:-1"},
              {"ora_mod(10, 0)", "int:10"},
              {"ora_mod(10.5, 3)", "real:1.5"}});
}

// The length is in characters, not UTF-8 bytes: 'ção' has three characters in five bytes, so a
// length of 5 adds two stars. Text that is too long loses its right end in ora_lpad as well as in
// ora_rpad.
TEST_F(OracleFunctions, PaddingTruncatesLongTextAndCountsCharacters)
{
    checkAll({{"ora_lpad('7', 3, '0')", "text:007"},
              {"ora_lpad('12345', 3)", "text:123"},
              {"ora_lpad('ab', 5)", "text:   ab"},
              {"ora_lpad(5, 10, 0)", "text:0000000005"},
              {"ora_lpad('ab', 6, 'xy')", "text:xyxyab"},
              {"ora_lpad('ção', 5, '*')", "text:**ção"},
              {"ora_lpad('x', 0)", "null"},
              {"ora_lpad(NULL, 3)", "null"},
              {"ora_rpad('ab', 5, '*')", "text:ab***"},
              {"ora_rpad('abcdef', 3)", "text:abc"}});
}

// Start 0 counts as 1 and a negative start counts from the end. A start before the first
// character, -5 in a text of three, gives null and is not moved to the beginning.
TEST_F(OracleFunctions, SubstrFollowsOracleStartAndLengthRules)
{
    checkAll({{"ora_substr('abcdef', 2, 3)", "text:bcd"},
              {"ora_substr('abcdef', 0, 2)", "text:ab"},
              {"ora_substr('abcdef', -2)", "text:ef"},
              {"ora_substr('abcdef', -3, 2)", "text:de"},
              {"ora_substr('abcdef', 7)", "null"},
              {"ora_substr('abc', -5)", "null"},
              {"ora_substr('abcdef', 2, NULL)", "null"},
              {"ora_substr('abcdef', 2, 0)", "null"},
              {"ora_substr('ação', 2, 2)", "text:çã"},
              {"ora_substr(12345, 2, 2)", "text:23"}});
}

TEST_F(OracleFunctions, TrimFamilyReturnsNullInsteadOfEmptyText)
{
    checkAll({{"ora_trim('  b  ')", "text:b"},
              {"ora_trim('   ')", "null"},
              {"ora_ltrim('xxab', 'x')", "text:ab"},
              {"ora_rtrim('abyy', 'y')", "text:ab"},
              {"ora_rtrim('açãã', 'ã')", "text:aç"},
              {"ora_trim(NULL)", "null"},
              {"ora_replace('abcabc', 'b')", "text:acac"},
              {"ora_replace('abc', 'b', 'xx')", "text:axxc"},
              {"ora_replace('b', 'b')", "null"}});
}

// The division sign sits among the accented lower-case letters in Unicode, exactly 32 below which
// is the multiplication sign. A conversion that shifted the whole range would change it, so 'x÷y'
// must keep its middle character.
TEST_F(OracleFunctions, UpperAndLowerChangeAccentedLetters)
{
    checkAll({{"ora_upper('ação çéíóú âêô ãõ àü')", "text:AÇÃO ÇÉÍÓÚ ÂÊÔ ÃÕ ÀÜ"},
              {"ora_lower('AÇÃO ÇÉÍÓÚ ÂÊÔ ÃÕ ÀÜ')", "text:ação çéíóú âêô ãõ àü"},
              {"ora_upper('x÷y')", "text:X÷Y"},
              {"ora_upper(NULL)", "null"},
              {"ora_initcap('são PAULO')", "text:São Paulo"}});
}

// A negative start searches backwards from that place: -2 in 'abcabc' begins at position 5, and
// the first 'c' found going left is at 3. The fourth argument picks the occurrence.
TEST_F(OracleFunctions, InstrAndLengthCountCharacters)
{
    checkAll({{"ora_instr('abcabc', 'c')", "int:3"},
              {"ora_instr('abcabc', 'c', 4)", "int:6"},
              {"ora_instr('abcabc', 'c', 1, 2)", "int:6"},
              {"ora_instr('abcabc', 'c', -1)", "int:6"},
              {"ora_instr('abcabc', 'c', -2)", "int:3"},
              {"ora_instr('abc', 'z')", "int:0"},
              {"ora_instr('ação', 'o')", "int:4"},
              {"ora_instr('abc', NULL)", "null"},
              {"ora_length('ação')", "int:4"},
              {"ora_length('')", "null"},
              {"ora_length(123)", "int:3"}});
}

// The last day of a month moves to the last day of the target month, so 28/02/2026 plus one month
// is 31/03/2026 and not 28/03.
TEST_F(OracleFunctions, MonthArithmeticKeepsTheLastDayOfMonth)
{
    checkAll({{"ora_to_char(ora_add_months(ora_to_date('31/01/2026'), 1), 'DD/MM/YYYY')",
               "text:28/02/2026"},
              {"ora_to_char(ora_add_months(ora_to_date('28/02/2026'), 1), 'DD/MM/YYYY')",
               "text:31/03/2026"},
              {"ora_to_char(ora_add_months(ora_to_date('15/01/2026'), -1), 'DD/MM/YYYY')",
               "text:15/12/2025"},
              {"ora_to_char(ora_last_day(ora_to_date('15/02/2028')), 'DD/MM/YYYY')",
               "text:29/02/2028"}});
}

TEST_F(OracleFunctions, ConcatTreatsNullAsEmptyText)
{
    checkAll({{"ora_concat('a', NULL)", "text:a"},
              {"ora_concat(NULL, 'b', NULL)", "text:b"},
              {"ora_concat(NULL, NULL)", "null"},
              {"ora_concat('x', 2.0, 0.5)", "text:x2.5"},
              {"ora_concat('(', 7, ')')", "text:(7)"}});
}

TEST_F(OracleFunctions, SessionValuesComeFromTheClockAndTheSession)
{
    checkAll({{"ora_sysdate() = 46371.0 + (8 * 3600 + 5 * 60 + 9) / 86400.0", "int:1"},
              {"ora_user()", "text:ALICE"},
              {"ora_set_role('orven_user', 'secret')",
               "error:ORA-01924: role 'ORVEN_USER' not granted or does not exist"}});
}

// SQLite's built-in LIKE ignores the case of ASCII letters, so the first row holds only while that
// behaviour is replaced on this connection.
TEST_F(OracleFunctions, LikeTellsCapitalsApart)
{
    checkAll({{"'ABC' LIKE 'a%'", "int:0"},
              {"'abc' LIKE 'a%'", "int:1"},
              {"'a%c' LIKE 'a!%%' ESCAPE '!'", "int:1"}});
}

// SQLite may use deterministic functions in indexes and constant-fold them;
// SYSDATE and USER must never be treated so.
TEST_F(OracleFunctions, OnlyPureFunctionsAreDeterministic)
{
    // SQLite refuses a non-deterministic function in an index expression, so whether CREATE INDEX
    // succeeds shows how each function was registered.
    sqlite3 *db = m_session.db;
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE INDEX ok ON t(ora_upper(x))", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_NE(sqlite3_exec(db, "CREATE INDEX clock ON t(ora_concat(x, ora_sysdate()))", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_NE(sqlite3_exec(db, "CREATE INDEX who ON t(ora_concat(x, ora_user()))", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
}

// The registration creates each function of ours in the registry with the
// fewest and the most arguments its row allows.
TEST(OracleBuiltinsRegistration, EveryFunctionOfOursIsCreatedWithItsArgumentCounts)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(addOracleBuiltins(db, SessionHooks{}), SQLITE_OK);
    int created = 0;
    for (const Builtin &b : builtinFunctions()) {
        if (!b.callbacks.scalar)
            continue; // one of SQLite's own
        // A negative maxArgs stands for no upper bound; ten more than the minimum is tried in its
        // place, so a row with minArgs 1 is tested with 1 and 11 arguments.
        for (int count : {b.minArgs, b.maxArgs < 0 ? b.minArgs + 10 : b.maxArgs}) {
            std::string sql = "SELECT " + std::string(b.sqliteName) + "(";
            // Gives "f()" for no arguments and "f(1, 1)" for two. SQLite looks up a function by
            // name and argument count while preparing, so the statement need not be stepped.
            for (int i = 0; i < count; ++i)
                sql += i ? ", 1" : "1";
            sql += ")";
            sqlite3_stmt *stmt = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
                << sql << ": " << sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
        }
        ++created;
    }
    // Keeps the test from passing on an empty registry, or on one whose rows have no scalar
    // callback, where the loop above would check nothing.
    EXPECT_GT(created, 40);
    sqlite3_close(db);
}

} // namespace
