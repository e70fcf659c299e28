// The parser only reads: calls written with keywords (TRIM, EXTRACT, CAST,
// the DATE literal) come out as calls under their written name, with their
// keywords and their arguments as written; the translator gives them their
// SQLite form (see test_oracle_translator.cpp).
#include "platform/db/errors.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/sql_parser.h"
#include "platform/db/sqlite/sql_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orven::db;
using namespace orven::db::sqlite;

namespace {

// expectEnd turns leftover tokens into an error, so text that merely begins with a valid
// expression does not pass. Whatever DatabaseError the parser throws reaches the caller, which the
// test of malformed calls relies on.
ExprPtr parsed(const std::string &expression)
{
    SqlParser parser(tokenize(expression));
    ExprPtr e = parser.parseExpression();
    parser.expectEnd();
    return e;
}

TEST(SqlParser, CallsWithKeywordsAreReadAsWritten)
{
    struct Case {
        std::string text;
        std::string name; // as written
        std::string keyword;
        std::vector<std::string> args;
    };
    // The name keeps the case it was written in, while the keyword is wanted in capitals, its
    // words joined by one space and the operands left out: "trim(LEADING '0' FROM X)" gives
    // "trim", "LEADING FROM" and the arguments '0' and X. For CAST only the type's name is
    // expected, without its (10, 2).
    const std::vector<Case> cases = {
        {"TRIM(X)", "TRIM", "", {"X"}},
        {"trim(LEADING '0' FROM X)", "trim", "LEADING FROM", {"'0'", "X"}},
        {"TRIM(TRAILING FROM X)", "TRIM", "TRAILING FROM", {"X"}},
        {"TRIM(BOTH X)", "TRIM", "BOTH", {"X"}},
        {"TRIM('x' FROM X || Y)", "TRIM", "FROM", {"'x'", "X || Y"}},
        {"EXTRACT(month FROM D)", "EXTRACT", "MONTH", {"D"}},
        {"CAST(X AS number(10, 2))", "CAST", "NUMBER", {"X"}},
        {"DATE '2026-12-15'", "DATE", "LITERAL", {"'2026-12-15'"}},
        {"SUBSTR(X, 1)", "SUBSTR", "", {"X", "1"}},
    };
    for (const Case &c : cases) {
        const ExprPtr e = parsed(c.text);
        ASSERT_EQ(e->kind, ExprKind::Call) << c.text;
        // Has to be an ASSERT: chain[0] is read next.
        ASSERT_EQ(e->chain.size(), 1u) << c.text;
        EXPECT_EQ(e->chain[0].text, c.name) << c.text;
        EXPECT_EQ(e->text, "") << c.text; // named by the translator
        EXPECT_EQ(e->keyword, c.keyword) << c.text;
        std::vector<std::string> args;
        // Arguments are compared as printed text, so "X || Y" must come back as one argument.
        for (const ExprPtr &arg : e->args)
            args.push_back(printExpr(*arg));
        EXPECT_EQ(args, c.args) << c.text;
    }
}

TEST(SqlParser, MalformedKeywordCallsAreRefusedAsOracleRefusesThem)
{
    // A comma in TRIM counts as a missing parenthesis, whereas a FROM with nothing around it is a
    // missing expression.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"EXTRACT(WEEK FROM D)", "ORA-00907: missing right parenthesis"},
        {"EXTRACT(YEAR D)", "ORA-00907: missing right parenthesis"},
        {"TRIM(FROM)", "ORA-00936: missing expression"},
        {"TRIM(X, Y)", "ORA-00907: missing right parenthesis"},
        {"CAST(X NUMBER)", "ORA-00936: missing expression"},
    };
    for (const auto &[text, error] : cases) {
        try {
            parsed(text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << text << " was taken";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(std::string(e.what()), error) << text;
        }
    }
}

} // namespace
