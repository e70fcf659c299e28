// Switching optional blocks of query texts: reversible, repeatable, one
// text replacement per call, and harmless on texts that break the rules.
#include "data/u_orven.h"

#include <gtest/gtest.h>

using namespace orven::data;
using orven::db::Query;
using orven::db::Value;

namespace {

// The scan resumes after the text just inserted. In "a:::b" the first two colons become one and
// the third is left over, giving "a::b", where a second pass would shrink it to "a:b". Turning "a"
// into "aa" would not end at all if its own output were searched. An empty search text returns the
// input as it is, and letter case counts.
TEST(SubstituiTexto, ReplacedTextIsNeverSearchedAgain)
{
    struct Case {
        const char *text, *old, *repl, *expected;
    };
    const Case cases[] = {
        {"a:b", ":", "::", "a::b"},
        {"a:::b", "::", ":", "a::b"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"aaa", "a", "aa", "aaaaaa"},
        {"*BDE**BDE*LANGUAGE", "*BDE*", "", "LANGUAGE"},
        {"no match", "zz", "y", "no match"},
        {"Ab ab", "ab", "x", "Ab x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubstituiTexto(c.text, c.old, c.repl), c.expected) << c.text;
}

// A block that is on: both markers are complete comments, so the SQL between them is live. The run
// of spaces matters because results are compared character by character.
const char *kLine = "/*P_LINHA(I)*/ AND V.SEQUENCIAL_LINHA         = :P_LINHA /*P_LINHA(F)*/";

TEST(AtivaBlocos, WorkedExample)
{
    std::string off = AtivaBlocosTexto(kLine, {"P_LINHA", "P_CAMARA"}, false);
    EXPECT_EQ(off, "/*P_LINHA(R) AND V.SEQUENCIAL_LINHA         = ::P_LINHA P_LINHA(R)*/");
    EXPECT_EQ(AtivaBlocosTexto(off, {"P_LINHA"}, true), kLine);
}

TEST(AtivaBlocos, RoundTripRestoresTheTextExactlyWithQuotedColons)
{
    // :A stands outside both blocks and must keep its single colon. The colons in 'hh:mi' and
    // W::date are no parameters, yet they are doubled like the rest, so that switching on can
    // simply halve them.
    const std::string text = "select :A from t\n"
                             "/*B1(I)*/ AND X = :P1 AND Y = :P2 AND Z = 'hh:mi' /*B1(F)*/\n"
                             "/*B2(I)*/ AND W::date = :P3 /*B2(F)*/";
    const std::string off = AtivaBlocosTexto(text, {"B1", "B2"}, false);
    EXPECT_NE(off.find("'hh::mi'"), std::string::npos);
    EXPECT_NE(off.find("W::::date"), std::string::npos);
    // The blocks come back one call at a time, so switching B1 on must leave the doubled colons of
    // B2 alone.
    const std::string on = AtivaBlocosTexto(AtivaBlocosTexto(off, {"B1"}, true), {"B2"}, true);
    EXPECT_EQ(on, text);
}

TEST(AtivaBlocos, OneNameInThreePlacesSwitchesTogether)
{
    const std::string text = "/*N(I)*/ a /*N(F)*/ x /*N(I)*/ b /*N(F)*/ y /*N(I)*/ c /*N(F)*/";
    const std::string off = AtivaBlocosTexto(text, {"N"}, false);
    EXPECT_EQ(off, "/*N(R) a N(R)*/ x /*N(R) b N(R)*/ y /*N(R) c N(R)*/");
    EXPECT_EQ(AtivaBlocosTexto(off, {"N"}, true), text);
}

TEST(AtivaBlocos, RepeatsAndUnknownNamesChangeNothing)
{
    const std::string off = AtivaBlocosTexto(kLine, {"P_LINHA"}, false);
    // The block is already off, so its colons must not be doubled a second time; otherwise
    // ::P_LINHA would grow to ::::P_LINHA and one switch on would no longer restore it.
    EXPECT_EQ(AtivaBlocosTexto(off, {"P_LINHA", "P_LINHA"}, false), off);
    EXPECT_EQ(AtivaBlocosTexto(off, {"P_LINHA", "P_LINHA"}, true), kLine);
    EXPECT_EQ(AtivaBlocosTexto(kLine, {"NAO_EXISTE"}, false), kLine);
    EXPECT_EQ(AtivaBlocosTexto("select 1 from dual", {"A", "B"}, false), "select 1 from dual");
}

TEST(AtivaBlocos, ANameIsNeverTakenForALongerOrShorterOne)
{
    // P_DATA is the beginning of P_DATA_BASE, so a search for the bare name would hit both blocks.
    // Only the name together with its whole marker tells them apart.
    const std::string text = "/*P_DATA(I)*/ AND D = :P_DATA /*P_DATA(F)*/\n"
                             "/*P_DATA_BASE(I)*/ AND B <= :DATA_BASE /*P_DATA_BASE(F)*/";
    const std::string off = AtivaBlocosTexto(text, {"P_DATA"}, false);
    EXPECT_EQ(off, "/*P_DATA(R) AND D = ::P_DATA P_DATA(R)*/\n"
                   "/*P_DATA_BASE(I)*/ AND B <= :DATA_BASE /*P_DATA_BASE(F)*/");
    EXPECT_EQ(AtivaBlocosTexto(off, {"P_DATA_BASE"}, true), off);
    EXPECT_EQ(AtivaBlocosTexto(off, {"P_DATA"}, true), text);
    // Names cut short at either end, and DATA_BASE, which also occurs as a parameter, must match
    // nothing in either direction.
    for (const char *absent : {"P_DAT", "DATA", "P_DATA_B", "DATA_BASE"}) {
        EXPECT_EQ(AtivaBlocosTexto(text, {absent}, false), text) << absent;
        EXPECT_EQ(AtivaBlocosTexto(off, {absent}, true), off) << absent;
    }
}

TEST(AtivaBlocos, MalformedTextsNeitherLoopNorLoseText)
{
    const char *cases[] = {
        "/*N(F)*/ x /*N(I)*/", // end before start
        "/*N(I)*/ start without end", "/*N(I)*/ /*N(I)*/ nested /*N(F)*/ /*N(F)*/",
        "/*A(I)*/ x /*B(I)*/ y /*A(F)*/ z /*B(F)*/", // overlapping
    };
    // The exact output for broken markers is left open. What is held is that both calls return and
    // that the words of the input survive the trip off and on.
    for (const char *text : cases) {
        const std::string off = AtivaBlocosTexto(text, {"N", "A", "B"}, false);
        const std::string back = AtivaBlocosTexto(off, {"N", "A", "B"}, true);
        for (const char *word : {"x", "y", "z", "start", "nested"})
            if (std::string(text).find(word) != std::string::npos) {
                EXPECT_NE(back.find(word), std::string::npos) << text;
            }
    }
}

TEST(AtivaBlocos, OffBlocksHideTheirParametersFromTheQuery)
{
    Query q;
    // P_LINHA is used twice, in the select list and in its block, while P_CAMARA occurs only
    // inside its block. That difference decides which parameter is left once both blocks are off.
    q.setSql("select :P_LINHA from dual where 1 = 1\n"
             "/*P_CAMARA(I)*/ AND CA.CODIGO_CAMARA = :P_CAMARA /*P_CAMARA(F)*/\n"
             "/*P_LINHA(I)*/ AND V.SEQUENCIAL_LINHA = :P_LINHA /*P_LINHA(F)*/");
    q.setParam("P_LINHA", Value::integer(3));
    q.setParam("P_CAMARA", Value::integer(4));
    AtivaBlocosSQL(q, {"P_LINHA", "P_CAMARA"}, false);
    EXPECT_TRUE(q.hasParam("P_LINHA")); // still used outside any block
    EXPECT_FALSE(q.hasParam("P_CAMARA"));
    // Replacing the text keeps the value of a parameter that is still in it: the 3 bound before
    // the switch is there afterwards.
    EXPECT_EQ(q.param("P_LINHA").value, Value::integer(3));
    AtivaBlocosSQL(q, {"P_CAMARA"}, true);
    EXPECT_TRUE(q.hasParam("P_CAMARA"));
    EXPECT_TRUE(q.param("P_CAMARA").value.isNull()); // a value is bound after the block is on
}

} // namespace
