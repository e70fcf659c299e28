// The ODBC driver's text work, without a driver: positional markers,
// connection strings (and keeping the password out of what is shown),
// numbers read from the texts a driver returns, and diagnostic records as
// Oracle's driver and the manager write them.
#include "platform/db/errors.h"
#include "platform/db/odbc/connection_string.h"
#include "platform/db/odbc/diagnostics.h"
#include "platform/db/odbc/markers.h"
#include "platform/db/odbc/number_text.h"
#include "platform/db/parameters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orven::db;
using namespace orven::db::odbc;

TEST(OdbcMarkers, OneMarkerPerOccurrenceOutsideQuotesAndComments)
{
    struct Case {
        const char *text;
        const char *expected;
        std::vector<size_t> values;
    };
    const Case cases[] = {
        {"SELECT 1 FROM DUAL", "SELECT 1 FROM DUAL", {}},
        {"A = ?1 AND B = ?2 OR A2 = ?1", "A = ? AND B = ? OR A2 = ?", {0, 1, 0}},
        {"X IN (?12,?3)", "X IN (?,?)", {11, 2}},
        {"WHERE S = '?1' AND T = \"?2\" AND U = ?2",
         "WHERE S = '?1' AND T = \"?2\" AND U = ?",
         {1}},
        {"A = ?1 -- old ?2\nAND B = ?3", "A = ? -- old 2\nAND B = ?", {0, 2}},
        {"A = ?1 /*P_LINHA(R) AND L = :P_LINHA P_LINHA(R)*/ AND B = ?2",
         "A = ? /*P_LINHA(R) AND L = :P_LINHA P_LINHA(R)*/ AND B = ?",
         {0, 1}},
        {"/* ?1 */ ?1", "/* 1 */ ?", {0}},
        {"BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(?1); END;",
         "BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(?); END;",
         {0}},
        {"V := 'it''s ?1' || ?1", "V := 'it''s ?1' || ?", {0}},
        {"unclosed /* ?1", "unclosed /* 1", {}},
    };
    for (const Case &c : cases) {
        const PositionalText p = positionalMarkers(c.text);
        EXPECT_EQ(p.text, c.expected) << c.text;
        EXPECT_EQ(p.values, c.values) << c.text;
    }
}

TEST(OdbcMarkers, FollowTheLayersNumbering)
{
    // A name written three times in two cases is one parameter, three markers.
    const ParsedText parsed = parseParameters(
        "SELECT :Empresa FROM T WHERE E = :EMPRESA AND D >= :data AND F = :empresa");
    const PositionalText p = positionalMarkers(parsed.driverText);
    EXPECT_EQ(p.text, "SELECT ? FROM T WHERE E = ? AND D >= ? AND F = ?");
    EXPECT_EQ(p.values, (std::vector<size_t>{0, 0, 1, 0}));
}

TEST(OdbcConnectionString, ReadsAttributesAsDriversWriteThem)
{
    const auto a = parseConnectionString(" DSN = ORVEN ;UID=orven;PWD={a;b}}c};;Extra");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].key, "DSN");
    EXPECT_EQ(a[0].value, "ORVEN");
    EXPECT_EQ(findAttribute(a, "uid"), "orven");
    EXPECT_EQ(findAttribute(a, "Pwd"), "a;b}c");
    EXPECT_EQ(findAttribute(a, "DBQ"), std::nullopt);
    EXPECT_THROW(parseConnectionString("DSN=x;PWD={open"), DatabaseError);
    try {
        parseConnectionString("DSN=x;PWD={s3cret");
    } catch (const DatabaseError &e) {
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos);
    }
}

TEST(OdbcConnectionString, WithoutPasswordKeepsTheRestAsWritten)
{
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {
        {"DSN=ORVEN;UID=u;PWD=s3cret", "DSN=ORVEN;UID=u"},
        {"PWD={s;3}}cret};DRIVER={Oracle in instantclient_19};DBQ=PLANT",
         "DRIVER={Oracle in instantclient_19};DBQ=PLANT"},
        {"DSN=ORVEN;Password=s3cret;UID=u", "DSN=ORVEN;UID=u"},
        {"DRIVER=SQLite3;Database=/tmp/a.db", "DRIVER=SQLite3;Database=/tmp/a.db"},
        {"DSN=x;PWD={unclosed s3cret", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(withoutPassword(c.in), c.out) << c.in;
}

TEST(OdbcConnectionString, BuiltFromTheParameters)
{
    const Credentials settings{"setuser", "setpass"};
    const Credentials none;
    struct Case {
        std::vector<std::string> params;
        Credentials fromSettings;
        const char *expected;
    };
    const Case cases[] = {
        // A DSN, the user of the parameters, the password of the settings.
        {{"ODBC DSN=ORVEN", "USER NAME=orven"}, settings, "DSN=ORVEN;UID=orven;PWD=setpass"},
        // The whole string wins over the DSN and is kept as written.
        {{"ODBC DSN=OTHER", "ODBC CONNECTION STRING=DRIVER={Oracle 19};DBQ=PLANT"},
         none,
         "DRIVER={Oracle 19};DBQ=PLANT"},
        // What the string says is never overridden.
        {{"ODBC CONNECTION STRING=DSN=ORVEN;UID=u;PWD=p;", "USER NAME=x", "PASSWORD=y"},
         settings,
         "DSN=ORVEN;UID=u;PWD=p;"},
        // An explicitly empty password stays empty.
        {{"ODBC CONNECTION STRING=DSN=ORVEN;PWD="}, settings, "DSN=ORVEN;PWD=;UID=setuser"},
        // The parameters' password before the settings'; braces where needed.
        {{"ODBC DSN=ORVEN", "PASSWORD=a;b"}, settings, "DSN=ORVEN;UID=setuser;PWD={a;b}"},
        {{"ODBC DSN=ORVEN"}, none, "DSN=ORVEN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(connectionStringFor(ParameterList(c.params), c.fromSettings), c.expected)
            << c.params.front();
    EXPECT_THROW(connectionStringFor(ParameterList({"USER NAME=u", "PASSWORD=p"}), settings),
                 DatabaseError);
}

TEST(OdbcNumberText, ReadsWithoutLoss)
{
    struct Case {
        const char *text;
        Value expected;
    };
    const Case cases[] = {
        {"42", Value::integer(42)},
        {"-7", Value::integer(-7)},
        {"+7", Value::integer(7)},
        {"0", Value::integer(0)},
        {"9007199254740993", Value::integer(9007199254740993LL)},
        {"-9223372036854775808", Value::integer(INT64_MIN)},
        {"9223372036854775807", Value::integer(INT64_MAX)},
        {"12.5", Value::number(12.5)},
        {"12,5", Value::number(12.5)},
        {".5", Value::number(0.5)},
        {"-.25", Value::number(-0.25)},
        {"1E+40", Value::number(1e40)},
        {"  3.75 ", Value::number(3.75)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numberFromText(c.text), c.expected) << c.text;
    // Whole numbers a double would round are refused, not rounded.
    for (const char *bad : {"", "-", "abc", "1.2.3", "12a", "99999999999999999999",
                            "9223372036854775808", "-9223372036854775809"})
        EXPECT_THROW(numberFromText(bad), ConversionError) << bad;
}

TEST(OdbcDiagnostics, TheServersTextAndCodeAndWhetherTheConnectionIsGone)
{
    struct Case {
        std::vector<Diagnostic> records;
        const char *text;
        int code;
        bool lost;
    };
    const Case cases[] = {
        {{{"42S02", 942, "[Oracle][ODBC][Ora]ORA-00942: table or view does not exist\n"}},
         "ORA-00942: table or view does not exist",
         942,
         false},
        // A PL/SQL error keeps its whole stack.
        {{{"HY000", 20001,
           "[unixODBC][Oracle][ODBC][Ora]ORA-20001: Empresa inv\u00e1lida\nORA-06512: at line 1"}},
         "ORA-20001: Empresa inv\u00e1lida\nORA-06512: at line 1",
         20001,
         false},
        // The server's record wins over the manager's warning before it.
        {{{"01000", 0, "[unixODBC][Driver Manager]some warning"},
          {"HY000", 1017, "[Oracle][ODBC][Ora]ORA-01017: invalid username/password; logon denied"}},
         "ORA-01017: invalid username/password; logon denied",
         1017,
         false},
        // A network loss: class 08 with the server's code.
        {{{"08S01", 3113, "[Oracle][ODBC][Ora]ORA-03113: end-of-file on communication channel"}},
         "ORA-03113: end-of-file on communication channel",
         3113,
         true},
        // A killed session may come without a class 08 state.
        {{{"HY000", 28, "[Oracle][ODBC][Ora]ORA-00028: your session has been killed"}},
         "ORA-00028: your session has been killed",
         28,
         true},
        // Oracle's other codes for a session that is gone: not logged on,
        // idle time exceeded, instance terminated.
        {{{"HY000", 1012, "[Oracle][ODBC][Ora]ORA-01012: not logged on"}},
         "ORA-01012: not logged on",
         1012,
         true},
        {{{"HY000", 2396, "[Oracle][ODBC][Ora]ORA-02396: exceeded maximum idle time"}},
         "ORA-02396: exceeded maximum idle time",
         2396,
         true},
        {{{"HY000", 1092, "[Oracle][ODBC][Ora]ORA-01092: ORACLE instance terminated"}},
         "ORA-01092: ORACLE instance terminated",
         1092,
         true},
        // PostgreSQL's: a shutdown or pg_terminate_backend, a crash.
        {{{"57P01", 7, "FATAL: terminating connection due to administrator command"}},
         "FATAL: terminating connection due to administrator command (SQLSTATE 57P01)",
         7,
         true},
        {{{"57P02", 7,
           "FATAL: terminating connection because of crash of another server "
           "process"}},
         "FATAL: terminating connection because of crash of another server process "
         "(SQLSTATE 57P02)",
         7,
         true},
        // A cancelled statement is not a lost session.
        {{{"57014", 7, "ERROR: canceling statement due to statement timeout"}},
         "ERROR: canceling statement due to statement timeout (SQLSTATE 57014)",
         7,
         false},
        // Not an Oracle text: every record with its state, the native code.
        {{{"08003", 0, "[unixODBC][Driver Manager]Connection not open"}},
         "Connection not open (SQLSTATE 08003)",
         0,
         true},
        {{{"HY000", 1, "[SQLite]no such table: X (1)"}, {"01000", 0, "[x]more"}},
         "no such table: X (1) (SQLSTATE HY000)\nmore (SQLSTATE 01000)",
         1,
         false},
        // "ORA-" without five digits is no code.
        {{{"HY000", 5, "[d]see ORA-12 notes"}}, "see ORA-12 notes (SQLSTATE HY000)", 5, false},
        {{}, "the ODBC call failed without a diagnostic", 0, false},
    };
    for (const Case &c : cases) {
        const Failure f = describeFailure(c.records);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.code, c.code) << c.text;
        EXPECT_EQ(f.connectionLost, c.lost) << c.text;
    }
}
