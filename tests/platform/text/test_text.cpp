// The shared text helpers: ASCII case that leaves other bytes alone,
// trimming of a chosen set, and SQL-style quoting.
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace orven;

namespace {

TEST(Text, CaseChangesAsciiLettersOnly)
{
    EXPECT_EQ(text::upperAscii("Produto_1 ação"), "PRODUTO_1 AçãO");
    EXPECT_EQ(text::upperAscii(""), "");
    EXPECT_TRUE(text::equalsIgnoringCase("rownum", "ROWNUM"));
    EXPECT_TRUE(text::equalsIgnoringCase("", ""));
    EXPECT_FALSE(text::equalsIgnoringCase("ação", "AÇÃO")); // not ASCII: compared as written
    EXPECT_FALSE(text::equalsIgnoringCase("ROW", "ROWNUM"));
    EXPECT_FALSE(text::equalsIgnoringCase("A_", "A-"));
}

TEST(Text, TrimmingTakesOnlyTheGivenCharacters)
{
    struct Case {
        std::string_view input, blanks, start, end, both;
    };
    const Case cases[] = {
        {"  a b \t", " \t", "a b \t", "  a b", "a b"},
        {"", " ", "", "", ""},
        {"   ", " ", "", "", ""},
        {"\tx\t", " ", "\tx\t", "\tx\t", "\tx\t"},
        {"ORA-1\r\n", "\r\n ", "ORA-1\r\n", "ORA-1", "ORA-1"},
        {std::string_view("7 \0", 3), std::string_view(" \0", 2), std::string_view("7 \0", 3), "7",
         "7"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(text::trimmedStart(c.input, c.blanks), c.start) << c.input;
        EXPECT_EQ(text::trimmedEnd(c.input, c.blanks), c.end) << c.input;
        EXPECT_EQ(text::trimmed(c.input, c.blanks), c.both) << c.input;
    }
    EXPECT_EQ(text::trimmed(" \ta\t "), "a"); // spaces and tabs by default
}

TEST(Text, QuotingDoublesTheQuoteInside)
{
    EXPECT_EQ(text::quoted("it's", '\''), "'it''s'");
    EXPECT_EQ(text::quoted("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(text::quoted("", '"'), "\"\"");
    EXPECT_EQ(text::quoted("'\"", '"'), "\"'\"\"\"");
}

} // namespace
