// orven-sql reads its values strictly and says what a write did.
#include "tool_run.h"

#include <gtest/gtest.h>

using namespace orven::tooltest;

TEST(OrvenSql, RefusesValuesItCannotReadWhole)
{
    Scratch s;
    const std::string db = s.smallDatabase();
    const std::string sql = std::string(ORVEN_SQL) + " --db small.db ";
    struct Case {
        std::string param;
        std::string message;
    };
    const Case cases[] = {
        {"D=d:2026-02-31", "not a date"},
        {"D=d:2026-02-01x", "not a date"},
        {"D=d:2026-2-1", "not a date"},
        {"D=d:2026-02-01T25:00:00", "not a date"},
        {"N=abc", "not a number: abc"},
        {"N=12abc", "not a number"},
        {"N=", "not a number"},
        {"N=0x10", "not a number"},
        {"N=inf", "not a number"},
        // Never rounded without a word: beyond 64 bits, beyond 15 digits.
        {"N=9223372036854775808", "beyond 64 bits"},
        {"N=-9223372036854775809", "beyond 64 bits"},
        {"N=0.12345678901234567", "15 significant digits"},
        {"N=1e400", "beyond the range"},
    };
    for (const Case &c : cases) {
        const RunResult r = s.run(sql + "--param " + quote(c.param) + " 'SELECT :D FROM DUAL'");
        EXPECT_EQ(r.status, 2) << c.param;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.param << ": " << r.err;
    }
    RunResult r = s.run(sql + "--param D=d:2024-02-29T10:30:00 'SELECT :D X FROM DUAL'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "X\n45351.4375\n"); // 29/02/2024 10:30 as a day number

    r = s.run(sql + "'SELECT 1 FROM DUAL' 'DELETE ORVEN_VEN.LINHA'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("one statement"), std::string::npos) << r.err;
}

// A mistyped option is named, not just answered with the usage.
TEST(OrvenSql, NamesTheOptionItCannotTake)
{
    Scratch s;
    s.smallDatabase();
    const std::string sql = std::string(ORVEN_SQL) + " --db small.db ";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus 'SELECT 1 FROM DUAL'", "unknown option --bogus"},
        {"--param N5 'SELECT :N FROM DUAL'", "--param takes NAME=VALUE, not N5"},
    };
    for (const Case &c : cases) {
        const RunResult r = s.run(sql + c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
    }
}

// Whole numbers beyond 2^53 bind and print with every digit, on the
// parameter and as a literal; no number prints with an exponent.
TEST(OrvenSql, NumbersBindAndPrintExactly)
{
    Scratch s;
    s.smallDatabase();
    const std::string sql = std::string(ORVEN_SQL) + " --db small.db ";
    struct Case {
        std::string params;
        std::string select;
        std::string expected;
    };
    const Case cases[] = {
        {"--param B=9007199254740993", ":B AS B", "9007199254740993"},
        {"--param B=-9223372036854775808", ":B AS B", "-9223372036854775808"},
        {"--param B=9223372036854775807", ":B AS B", "9223372036854775807"},
        {"--param B=9007199254740993", ":B - 1 AS B", "9007199254740992"},
        {"", "9007199254740993 AS B", "9007199254740993"},
        {"--param B=1e20", ":B AS B", "100000000000000000000"},
        {"--param B=0.00001", ":B AS B", "0.00001"},
        {"--param B=12.5", ":B AS B", "12.5"},
        {"", "1/4 AS B", "0.25"},
        {"", "123456789012.345 * 1000000 AS B", "123456789012345000"},
    };
    for (const Case &c : cases) {
        const RunResult r = s.run(sql + c.params + " 'SELECT " + c.select + " FROM DUAL'");
        EXPECT_EQ(r.status, 0) << c.select << ": " << r.err;
        EXPECT_EQ(r.out, "B\n" + c.expected + "\n") << c.params << " " << c.select;
    }
}

// The rows are read forward: each printed once, in order, the first
// included; no row leaves the header alone.
TEST(OrvenSql, EveryRowIsPrintedOnceInOrder)
{
    Scratch s;
    s.smallDatabase();
    const std::string sql = std::string(ORVEN_SQL) + " --db small.db ";
    RunResult r = s.run(sql + "'SELECT 1 AS N FROM DUAL UNION ALL SELECT 2 FROM DUAL "
                              "UNION ALL SELECT 3 FROM DUAL'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "N\n1\n2\n3\n");
    r = s.run(sql + "'SELECT 1 AS N FROM DUAL WHERE 1 = 0'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "N\n");
}

// A driver's message that contains the password is withheld whole; the
// run fails and says so.
TEST(OrvenSql, ADriverMessageWithThePasswordIsWithheld)
{
    Scratch s;
    const RunResult r =
        s.run(std::string(ORVEN_SQL) + " --odbc 'DRIVER=pw-in-name;PWD=pw-in-name' 'SELECT 1'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the driver's message was withheld because it contains the password"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("pw-in-name"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("***"), std::string::npos) << r.err;
}

TEST(OrvenSql, AWriteSaysHowManyRowsChanged)
{
    Scratch s;
    s.smallDatabase();
    const std::string sql = std::string(ORVEN_SQL) + " --db small.db ";
    RunResult r = s.run(sql + "'SELECT COUNT(*) N FROM ORVEN_VEN.LINHA'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string lines = r.out.substr(r.out.find('\n') + 1);
    r = s.run(sql + "'UPDATE ORVEN_VEN.LINHA SET DESCRICAO = DESCRICAO'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(std::stoi(lines)) + " rows changed\n");
    r = s.run(sql + "--param L=-1 'DELETE ORVEN_VEN.LINHA WHERE SEQUENCIAL_LINHA = :L'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 rows changed\n");
}

// On a database that keeps the role, orven-sql and orven-report set it with
// the password from the settings; without it the ERP is out of reach.
TEST(ToolRole, TheToolsSetTheRoleFromTheSettings)
{
    Scratch s;
    const std::string password = "r o;l:e'";
    s.smallDatabase("role.db", password);
    const std::string sql =
        std::string(ORVEN_SQL) + " --db role.db 'SELECT COUNT(*) N FROM ORVEN_VEN.LINHA'";
    const std::string report = std::string(ORVEN_REPORT) + " --db role.db --quebra 0 --csv -";
    for (const std::string &command : {sql, report}) {
        RunResult r = s.run(command, password);
        EXPECT_EQ(r.status, 0) << command << ": " << r.err;
        r = s.run(command);
        EXPECT_NE(r.status, 0) << command;
        EXPECT_NE(r.err.find("ORA-00942"), std::string::npos) << command << ": " << r.err;
    }
}
