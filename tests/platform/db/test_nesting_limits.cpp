// Deeply nested and very long statements: the adapter refuses what is
// deeper than its limit, or than the stack of the thread it runs on holds,
// with an Oracle error instead of running out of stack, and still takes
// statements far deeper than any real text.
#include "platform/db/errors.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sql_parser.h"
#include "platform/db/sqlite/stack_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <pthread.h>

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

// Queries nested n deep in FROM, in WITH and in a compound query.
std::vector<std::string> nestedQueries(int n)
{
    return {
        "SELECT * FROM " + repeat("(SELECT * FROM ", n) + "DUAL" + repeat(")", n),
        repeat("WITH A AS (", n) + "SELECT 1 FROM DUAL" + repeat(") SELECT * FROM A", n),
        "SELECT 1 FROM DUAL UNION " + repeat("(SELECT 1 FROM DUAL UNION ", n) +
            "SELECT 1 FROM DUAL" + repeat(")", n),
    };
}

std::string translateError(const std::string &text)
{
    try {
        translateOracle(text, RoutineCatalog());
    } catch (const DatabaseError &e) {
        return e.what();
    }
    return "no error";
}

// Both refusals, by levels and by stack, begin so.
constexpr const char *tooDeep = "ORA-03001: unimplemented feature: expressions nested ";

bool refusedAsTooDeep(const std::string &error) { return error.rfind(tooDeep, 0) == 0; }

TEST(NestingLimits, TooDeepEndsInAnOracleErrorAndTheProcessLives)
{
    for (const NestingCase &c : cases) {
        for (int depth : {5'000, 30'000}) {
            const std::string error = translateError("SELECT " + c.shape(depth) + " FROM DUAL");
            EXPECT_TRUE(refusedAsTooDeep(error)) << c.name << " " << depth << ": " << error;
        }
    }
}

// Runs f on a new thread with a stack of the given size, as a desktop's
// main thread (1 MB on the ERP's platform) or a worker thread would.
void runOnStack(size_t bytes, const std::function<void()> &f)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    auto body = [](void *arg) -> void * {
        (*static_cast<const std::function<void()> *>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()> *>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

constexpr size_t oneMegabyte = 1024 * 1024;

// In every build type: the stack, not the level count, is what a Debug or
// sanitizer build runs out of first. Just under the level limit the parser
// may take the statement, and then the translator walks the deepest tree
// there is; beyond it the statement is refused either way.
TEST(NestingLimits, OnAOneMegabyteStackTheDeepestCasesEndInAnOracleError)
{
    const int deepest[] = {int(maxNestingDepth) - 10, 5'000, 30'000};
    std::vector<std::string> errors;
    size_t allowance = 0;
    std::vector<std::string> queryErrors;
    runOnStack(oneMegabyte, [&] {
        allowance = stackDepthAllowance();
        for (const NestingCase &c : cases)
            for (int depth : deepest)
                errors.push_back(translateError("SELECT " + c.shape(depth) + " FROM DUAL"));
        for (int depth : deepest)
            for (const std::string &text : nestedQueries(depth))
                queryErrors.push_back(translateError(text));
    });
    EXPECT_GT(allowance, oneMegabyte / 4);
    EXPECT_LE(allowance, oneMegabyte / 2);
    ASSERT_EQ(errors.size(), std::size(cases) * std::size(deepest));
    for (size_t i = 0; i < errors.size(); ++i) {
        const NestingCase &c = cases[i / std::size(deepest)];
        const int depth = deepest[i % std::size(deepest)];
        if (depth > int(maxNestingDepth))
            EXPECT_TRUE(refusedAsTooDeep(errors[i])) << c.name << " " << depth << ": " << errors[i];
        else
            EXPECT_TRUE(errors[i] == "no error" || refusedAsTooDeep(errors[i]))
                << c.name << " " << depth << ": " << errors[i];
    }
    ASSERT_EQ(queryErrors.size(), std::size(deepest) * nestedQueries(1).size());
    for (size_t i = 0; i < queryErrors.size(); ++i) {
        const int depth = deepest[i / nestedQueries(1).size()];
        const bool refused = queryErrors[i].rfind("ORA-03001", 0) == 0;
        EXPECT_TRUE(refused || (depth <= int(maxNestingDepth) && queryErrors[i] == "no error"))
            << "nested queries " << i << ": " << queryErrors[i];
    }
}

TEST(NestingLimits, OnAOneMegabyteStackRealisticNestingTranslates)
{
    std::vector<std::string> errors;
    runOnStack(oneMegabyte, [&] {
        for (const NestingCase &c : cases)
            errors.push_back(translateError("SELECT " + c.shape(50) + " FROM DUAL"));
    });
    ASSERT_EQ(errors.size(), std::size(cases));
    for (size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i], "no error") << cases[i].name;
}

TEST(NestingLimits, DeepButRealisticNestingTranslates)
{
    for (const NestingCase &c : cases)
        EXPECT_EQ(translateError("SELECT " + c.shape(200) + " FROM DUAL"), "no error") << c.name;
}

TEST(NestingLimits, NestedQueriesInFromAndWithAreCounted)
{
    for (const std::string &text : nestedQueries(20'000))
        EXPECT_EQ(translateError(text).rfind("ORA-03001", 0), 0u) << text.substr(0, 40);
}

} // namespace
