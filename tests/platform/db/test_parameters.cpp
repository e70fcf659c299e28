// The parameter rules of query texts: what declares a parameter, what the
// driver receives, and what survives when a text is replaced.
#include "platform/db/errors.h"
#include "platform/db/parameter_list.h"
#include "platform/db/parameters.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace orven::db;

namespace {

// One text with the expected result of parsing it. The cases fill the fields by position, so their
// order matters.
struct ParseCase {
    const char *text;
    // Each name appears once, in order of first use and with the spelling of that first use, so
    // the position in this list plus one is the number after the question mark in driverText.
    std::vector<std::string> names;
    const char *driverText;
};

class ParameterParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParameterParsing, FindsNamesAndRewritesText)
{
    const ParseCase &c = GetParam();
    const ParsedText parsed = parseParameters(c.text);
    EXPECT_EQ(parsed.names, c.names);
    EXPECT_EQ(parsed.driverText, c.driverText);
}

// Names match without regard to case: in ":A + :b + :a + :B" the third and fourth uses reuse
// numbers 1 and 2. A doubled colon yields one literal colon and declares nothing, so ":::"
// followed by a space becomes "::". Quoted text is copied unchanged, even when the quote is never
// closed, whereas a doubled colon inside a block comment is still halved.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterParsing,
    ::testing::Values(ParseCase{"select 1 from dual", {}, "select 1 from dual"},
                      ParseCase{"a = :P_LINHA", {"P_LINHA"}, "a = ?1"},
                      ParseCase{":A + :b + :a + :B", {"A", "b"}, "?1 + ?2 + ?1 + ?2"},
                      ParseCase{"a = ::P_LINHA", {}, "a = :P_LINHA"},
                      ParseCase{"x ::: y", {}, "x :: y"},
                      ParseCase{"'a :X b' || :Y", {"Y"}, "'a :X b' || ?1"},
                      ParseCase{"\"col:X\" = `:Z` and :W", {"W"}, "\"col:X\" = `:Z` and ?1"},
                      ParseCase{"'it''s :X' = :Y", {"Y"}, "'it''s :X' = ?1"},
                      ParseCase{"t = :1", {"1"}, "t = ?1"}, ParseCase{"a := b", {}, "a := b"},
                      ParseCase{"/*P_LINHA(R) AND X = ::P_LINHA P_LINHA(R)*/ :P_CAMARA",
                                {"P_CAMARA"},
                                "/*P_LINHA(R) AND X = :P_LINHA P_LINHA(R)*/ ?1"},
                      ParseCase{"unterminated ':X", {}, "unterminated ':X"}));

TEST(QueryParameters, ReplacingTheTextKeepsValuesOfSurvivingNames)
{
    Query q;
    q.setSql("select :A, :B from dual");
    q.setParam("a", Value::integer(7));
    q.setParam("B", Value::text("x"));
    // B survives although it is now written in lower case, A is dropped, and C starts out null.
    q.setSql("select :b, :C from dual");
    ASSERT_EQ(q.params().size(), 2u);
    EXPECT_EQ(q.param("B").value, Value::text("x"));
    EXPECT_TRUE(q.param("C").value.isNull());
    EXPECT_FALSE(q.hasParam("A"));
    // A name that disappears and comes back has lost its value.
    q.setSql("select :A from dual");
    EXPECT_TRUE(q.param("A").value.isNull());
}

TEST(QueryParameters, KeepsTheTypeOfTheBoundValue)
{
    Query q;
    q.setSql("x = :D");
    q.setParam("D", Value::date(encodeDate(2026, 12, 15)));
    q.setSql("y = :D and z = :E");
    EXPECT_EQ(q.param("d").value.type(), ValueType::Date);
}

TEST(QueryParameters, UnknownNameIsAClearError)
{
    Query q;
    q.setSql("select :A from dual");
    try {
        q.param("NOPE");
        // Reached only if the lookup returns instead of throwing.
        FAIL() << "expected an error";
    } catch (const DatabaseError &e) {
        EXPECT_STREQ(e.what(), "Parameter 'NOPE' not found");
    }
}

TEST(QueryParameters, TextIsHeldAsLines)
{
    Query q;
    // Mixed line endings both split the text, and sql() joins the three lines again with a bare
    // newline.
    q.setSql("select 1\r\nfrom dual\nwhere :X = 1");
    EXPECT_EQ(q.sqlLines().size(), 3u);
    EXPECT_EQ(q.sql(), "select 1\nfrom dual\nwhere :X = 1");
    // Appending a line must also refresh the parameters, or Y would stay unknown.
    q.addSqlLine("and :Y = 2");
    EXPECT_TRUE(q.hasParam("Y"));
}

TEST(ParameterListTest, KeysIgnoreCaseAndTheFirstLineWins)
{
    const ParameterList list =
        ParameterList::fromText("LANGUAGE=2\r\nlanguage=3\r\nEMPTY=\r\nNOEQUALS");
    EXPECT_EQ(list.value("Language"), "2");
    // A key with nothing after the equals sign has an empty value, which differs from the absent
    // value of a line without one.
    EXPECT_EQ(list.value("empty"), "");
    EXPECT_FALSE(list.value("NOEQUALS").has_value());
    EXPECT_FALSE(list.value("MISSING").has_value());
    // The repeated key and the line without an equals sign still count as lines, though value()
    // does not return them.
    EXPECT_EQ(list.lines().size(), 4u);
}

struct DateCase {
    int y, m, d, hh, mi, ss;
    // Whole days counted from 30/12/1899, with the time of day as the fraction: noon adds 0.5, and
    // 1 January 1900 is day 2.
    double days;
    const char *text;
};

TEST(DayNumbers, EncodeAndFormat)
{
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, "30/12/1899 00:00:00"},
        {1900, 1, 1, 0, 0, 0, 2.0, "01/01/1900 00:00:00"},
        {2000, 2, 29, 12, 0, 0, 36585.5, "29/02/2000 12:00:00"},
        {2026, 12, 15, 0, 0, 0, 46371.0, "15/12/2026 00:00:00"},
    };
    for (const DateCase &c : cases) {
        const double days = encodeDateTime(c.y, c.m, c.d, c.hh, c.mi, c.ss);
        EXPECT_DOUBLE_EQ(days, c.days) << c.text;
        EXPECT_EQ(formatDateTime(days, true), c.text);
    }
    // 23:59:59 stays on its day.
    EXPECT_EQ(formatDateTime(encodeDateTime(2026, 12, 15, 23, 59, 59), true),
              "15/12/2026 23:59:59");
}

} // namespace
