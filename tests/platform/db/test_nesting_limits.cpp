// Deeply nested and very long statements: the adapter refuses what is
// deeper than its limit with an Oracle error instead of running out of
// stack, and still takes statements far deeper than any real text.
#include "platform/db/errors.h"
#include "platform/db/sqlite/oracle_translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orven::db;
using namespace orven::db::sqlite;

namespace {

std::string repeat(const std::string &piece, int times)
{
    std::string out;
    out.reserve(piece.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Builds "SELECT <expression> FROM DUAL" around an expression of the given depth.
using Shape = std::function<std::string(int depth)>;

struct NestingCase {
    const char *name;
    Shape shape;
};

const NestingCase cases[] = {
    {"parentheses", [](int n) { return repeat("(", n) + "1" + repeat(")", n); }},
    {"NVL", [](int n) { return repeat("NVL(", n) + "1" + repeat(", 2)", n); }},
    {"DECODE in its first argument",
     [](int n) { return repeat("DECODE(", n) + "1" + repeat(", 1, 2, 3)", n); }},
    {"DECODE in its result",
     [](int n) { return repeat("DECODE(1, 1, ", n) + "1" + repeat(", 3)", n); }},
    {"CASE", [](int n) { return repeat("CASE WHEN 1 = 1 THEN ", n) + "1" + repeat(" END", n); }},
    {"+ chain", [](int n) { return "1" + repeat(" + 1", n); }},
    {"|| chain", [](int n) { return "'a'" + repeat(" || 'a'", n); }},
    {"AND chain",
     [](int n) { return "CASE WHEN 1 = 1" + repeat(" AND 1 = 1", n) + " THEN 1 END"; }},
    {"NOT", [](int n) { return "CASE WHEN " + repeat("NOT ", n) + "1 = 1 THEN 1 END"; }},
    {"unary minus", [](int n) { return repeat("- ", n) + "1"; }},
    {"scalar subqueries",
     [](int n) { return repeat("(SELECT ", n) + "1" + repeat(" FROM DUAL)", n); }},
};

std::string translateError(const std::string &text)
{
    try {
        translateOracle(text, RoutineCatalog());
    } catch (const DatabaseError &e) {
        return e.what();
    }
    return "no error";
}

TEST(NestingLimits, TooDeepEndsInAnOracleErrorAndTheProcessLives)
{
    for (const NestingCase &c : cases) {
        for (int depth : {5'000, 30'000}) {
            const std::string error = translateError("SELECT " + c.shape(depth) + " FROM DUAL");
            EXPECT_EQ(
                error.rfind("ORA-03001: unimplemented feature: expressions nested more than", 0),
                0u)
                << c.name << " " << depth << ": " << error;
        }
    }
}

TEST(NestingLimits, DeepButRealisticNestingTranslates)
{
    for (const NestingCase &c : cases)
        EXPECT_EQ(translateError("SELECT " + c.shape(200) + " FROM DUAL"), "no error") << c.name;
}

TEST(NestingLimits, NestedQueriesInFromAndWithAreCounted)
{
    const int n = 20'000;
    const std::string from
        = "SELECT * FROM " + repeat("(SELECT * FROM ", n) + "DUAL" + repeat(")", n);
    EXPECT_EQ(translateError(from).rfind("ORA-03001", 0), 0u);
    const std::string with
        = repeat("WITH A AS (", n) + "SELECT 1 FROM DUAL" + repeat(") SELECT * FROM A", n);
    EXPECT_EQ(translateError(with).rfind("ORA-03001", 0), 0u);
    const std::string compound = "SELECT 1 FROM DUAL UNION "
        + repeat("(SELECT 1 FROM DUAL UNION ", n) + "SELECT 1 FROM DUAL" + repeat(")", n);
    EXPECT_EQ(translateError(compound).rfind("ORA-03001", 0), 0u);
}

} // namespace
