// Oracle's built-in rules as plain functions, without SQLite: number
// formats, number texts, date formats and date arithmetic, texts. Each table
// holds Oracle's own answers.
#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/builtins_dates.h"
#include "platform/db/sqlite/builtins_numbers.h"
#include "platform/db/sqlite/builtins_texts.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

using namespace orven::db;
using namespace orven::db::sqlite;

namespace {

// A FunctionError comes back as its message, so a table can hold a refusal in the same column as a
// result. Any other exception passes through and fails the test.
std::string formatted(double value, const char *format)
{
    try {
        return formatNumber(value, format);
    } catch (const FunctionError &e) {
        return e.what();
    }
}

// Ties are judged on the decimal digits a reader sees, not on the binary value. The doubles
// nearest 1.005 and 2.675 lie slightly below those numbers, yet the answers are 1.01 and 2.68.
// Rounding the raw double would give 1.00 and 2.67.
TEST(NumberFormats, ToCharRoundsHalfAwayFromZeroAndFollowsEachElement)
{
    // Without FM the result keeps a place for the sign and pads unused digits with blanks: 0.5
    // under 9.99 is a sign place, a blank for the 9, then .50. A value too wide fills the whole
    // width with #, so 123 under 99 gives three, two digits and the sign. The literal in the last
    // row is odd and above 2^53, where doubles step by 2, so the value held, and shown, ends in 8.
    const struct {
        double value;
        const char *format;
        const char *oracle;
    } cases[] = {
        {2.5, "9", " 3"},
        {-2.5, "9", "-3"},
        {0.125, "FM0D00", "0.13"},
        {1.005, "FM0D00", "1.01"},
        {1234.5, "FM9G999", "1,235"},
        {1234.5, "9G999D99", " 1,234.50"},
        {0.5, "9.99", "  .50"},
        {0, "9.99", "  .00"},
        {0, "9", " 0"},
        {1, "09", " 01"},
        {-5, "999MI", "  5-"},
        {5, "999MI", "  5 "},
        {5, "FM999MI", "5"},
        {-5, "S999", "  -5"},
        {5, "999S", "  5+"},
        {255, "XX", " FF"},
        {255, "0XXX", " 00FF"},
        {10, "FMxx", "a"},
        {12.5, "$99.99", " $12.50"},
        {123, "99", "###"},
        {2.675, "FM9.99", "2.68"},
        {1.5, "FM9.99", "1.5"},
        {12345678901234567.0, "99999999999999999999", "    12345678901234568"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatted(c.value, c.format), c.oracle) << c.value << " '" << c.format << "'";

    // The value 1 would fit a valid format of any of these shapes, so the refusal comes from the
    // format alone: an unknown letter, two decimal points, MI before the digits, a group mark
    // after the decimal point, a point among hex digits, and FM with no digits.
    for (const char *invalid : {"9A9", "99.9.9", "MI999", "9,9.9,9", "X.X", "FM"})
        EXPECT_EQ(formatted(1, invalid), "ORA-01481: invalid number format model") << invalid;
}

// Whole values print every digit the double holds, with no exponent: the product is exactly
// 121932631112635269, but doubles of that size step by 16, hence the ending 264. Decimals lose
// their binary tail instead, so 0.30000000000000004 prints as .3, and the zero before the point is
// left out.
TEST(NumberTexts, WholeValuesInFullAndDecimalsAsOracleShowsThem)
{
    const struct {
        double value;
        const char *oracle;
    } cases[] = {
        {2.0, "2"},
        {0.5, ".5"},
        {-0.5, "-.5"},
        {123456789.0 * 987654321.0, "121932631112635264"},
        {1e20, "100000000000000000000"},
        {0.00001, ".00001"},
        {1.5e-10, ".00000000015"},
        {0.1 + 0.2, ".3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberText(c.value), c.oracle) << c.value;
    // EXPECT_EQ compares doubles exactly, so decimalValue must return the very double that the
    // literal 0.3 gives; the raw sum is 0.30000000000000004 and would not match.
    EXPECT_EQ(decimalValue(0.1 + 0.2), 0.3);
    EXPECT_EQ(decimalValue(1.1 * 1.1), 1.21);
    // The same decimal rounding as in the formats: 2.675 goes up although its double lies below
    // the tie, and -2.5 goes away from zero to -3. Truncation just drops digits, so 2.999 stays at
    // 2.99.
    EXPECT_EQ(roundDecimal(2.675, 2), 2.68);
    EXPECT_EQ(roundDecimal(-2.5, 0), -3);
    EXPECT_EQ(truncDecimal(2.999, 2), 2.99);
}

// A left-out time is midnight, so a call with only a date gives the start of that day.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return encodeDateTime(y, mo, d, h, mi, s);
}

std::string dateText(double serial, const char *format)
{
    try {
        return formatDate(serial, format);
    } catch (const FunctionError &e) {
        return e.what();
    }
}

// The case of a name follows the case of its element: DAY, Day and dy give capitals, a leading
// capital and small letters. Unless FM is on, names are padded to the longest one, so QUINTA-FEIRA
// gets one blank to reach the 13 letters of SEGUNDA-FEIRA. WW counts sevens from 1 January: day 36
// is in week 6, day 365 in week 53. SSSSS is 15 * 3600 + 4 * 60 + 9 = 54249.
TEST(DateFormats, ToCharOfDatesInThePortugueseSession)
{
    const double afternoon = at(2026, 2, 5, 15, 4, 9); // a Thursday
    const struct {
        double serial;
        const char *format;
        const char *oracle;
    } cases[] = {
        {afternoon, "DD/MM/YYYY HH24:MI:SS", "05/02/2026 15:04:09"},
        {afternoon, "HH:MI AM", "03:04 PM"},
        {afternoon, "HH12:MI P.M.", "03:04 P.M."},
        {at(2026, 2, 5, 0, 30), "HH AM", "12 AM"},
        {afternoon, "DDD Q WW IW W D", "036 1 06 06 1 5"},
        {afternoon, "FMDD/FMMM/YYYY", "5/02/2026"}, // FM toggles
        {afternoon, "FMDay, DD \"de\" FMMonth", "Quinta-feira, 5 de Fevereiro"},
        {afternoon, "DAY", "QUINTA-FEIRA "},
        {afternoon, "MON YY RR Y", "FEV 26 26 6"},
        {afternoon, "dy month", "qui fevereiro"},
        {at(2026, 5, 1), "Month|", "Maio     |"},
        {afternoon, "SSSSS J", "54249 2461077"},
        {at(2026, 12, 31), "DDD WW", "365 53"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dateText(c.serial, c.format), c.oracle) << c.format;
    EXPECT_EQ(dateText(afternoon, "DD/MM/YYYY XX"), "ORA-01821: date format not recognized");
    // D and MI occur in number formats as well as in date formats, so finding one of them is not
    // enough to call a format a date's.
    EXPECT_TRUE(isDateFormat("DDD"));
    EXPECT_FALSE(isDateFormat("FM9G999D00MI"));
}

// The parsed date is written back in one fixed format, so the tables compare readable texts. The
// third argument of parseDate stands for the current date and fills in what the format leaves out:
// "10" under DD becomes 10/12/2026. A left-out day is the first of the month, and a left-out time
// is midnight.
std::string parsed(const char *text, const char *format)
{
    try {
        return formatDate(parseDate(text, format, at(2026, 12, 15)), "DD/MM/YYYY HH24:MI:SS");
    } catch (const FunctionError &e) {
        return e.what();
    }
}

TEST(DateFormats, ToDateReadsTheFormatAndGivesOraclesErrors)
{
    // Day errors come in two kinds: 32 is outside any month and gives ORA-01847, while 31 or 29
    // February 2026 fails only against its month and gives ORA-01839.
    const struct {
        const char *text;
        // FX is a switch, so a second FX turns exact matching off for what follows. In
        // FXDD/MM/FXYYYY the day and month still need two digits each, but the year may be short,
        // and 26 under YYYY is the year 26, not 2026.
        const char *format;
        const char *oracle;
    } cases[] = {
        {"05/02/2026 03:04:09 PM", "DD/MM/YYYY HH:MI:SS AM", "05/02/2026 15:04:09"},
        {"05/02/2026 12:00 AM", "DD/MM/YYYY HH:MI AM", "05/02/2026 00:00:00"},
        {"5-fev-26", "DD-MON-RR", "05/02/2026"},
        {"05 dezembro 1999", "DD MONTH YYYY", "05/12/1999"},
        {"29/02/2024", "DD/MM/YYYY", "29/02/2024 00:00:00"},
        {"10", "DD", "10/12/2026 00:00:00"},
        {"31/02/2026", "DD/MM/YYYY", "ORA-01839: date not valid for month specified"},
        {"29/02/2026", "DD/MM/YYYY", "ORA-01839: date not valid for month specified"},
        {"32/01/2026", "DD/MM/YYYY",
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"01/13/2026", "DD/MM/YYYY", "ORA-01843: not a valid month"},
        {"01/01/2026 24:00", "DD/MM/YYYY HH24:MI", "ORA-01850: hour must be between 0 and 23"},
        {"01/01/2026 13:00", "DD/MM/YYYY HH:MI", "ORA-01849: hour must be between 1 and 12"},
        {"01/01/2026 x", "DD/MM/YYYY",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"aa/01/2026", "DD/MM/YYYY",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        // FX: the text exactly as the picture; FM lets leading zeros go
        {"05/02/2026", "FXDD/MM/YYYY", "05/02/2026"},
        {"5/2/2026", "FXDD/MM/YYYY",
         "ORA-01862: the numeric value does not match the length of the format item"},
        {"5/2/2026", "FXFMDD/MM/YYYY", "05/02/2026"},
        {"05-02-2026", "FXDD/MM/YYYY", "ORA-01861: literal does not match format string"},
        {" 05/02/2026", "FXDD/MM/YYYY",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"05/02/2026", "FXDD/MM/YYYY HH24:MI", "ORA-01861: literal does not match format string"},
        {"05/02/2026 7:05", "DD/MM/YYYY FXHH24:MI",
         "ORA-01862: the numeric value does not match the length of the format item"},
        {"5/2/2026", "FXDD/MM/FXYYYY",
         "ORA-01862: the numeric value does not match the length of the format item"},
        {"05/2/2026", "FXDD/MM/FXYYYY",
         "ORA-01862: the numeric value does not match the length of the format item"},
        {"05/02/26", "FXDD/MM/FXYYYY", "05/02/0026"},
    };
    for (const auto &c : cases) {
        std::string expected = c.oracle;
        // Ten characters is a bare DD/MM/YYYY, which stands for midnight. Rows with a time and the
        // error texts are longer and stay as they are.
        if (expected.size() == 10)
            expected += " 00:00:00";
        EXPECT_EQ(parsed(c.text, c.format), expected) << c.text << " / " << c.format;
    }
}

// A month name written by TO_CHAR's 'Month' is padded to the longest name,
// and the meridian may be written either way (A.M. or AM) unless FX.
TEST(DateFormats, ToDateTakesPaddedMonthNamesAndBothMeridianForms)
{
    const struct {
        const char *text;
        // The format only says where the meridian stands; the text decides which half of the day
        // it is. P.M. under A.M. turns 03:04 into 15:04, and 12:04 A.M. becomes 00:04.
        const char *format;
        const char *oracle;
    } cases[] = {
        {"Maio     , 05 2026", "Month, DD YYYY", "05/05/2026 00:00:00"},
        {"Fevereiro, 05 2026", "Month, DD YYYY", "05/02/2026 00:00:00"},
        {"maio     . 2026", "month. YYYY", "01/05/2026 00:00:00"},
        {"05/02/2026 03:04 P.M.", "DD/MM/YYYY HH:MI A.M.", "05/02/2026 15:04:00"},
        {"05/02/2026 03:04 PM", "DD/MM/YYYY HH:MI A.M.", "05/02/2026 15:04:00"},
        {"05/02/2026 03:04 a.m.", "DD/MM/YYYY HH:MI PM", "05/02/2026 03:04:00"},
        {"05/02/2026 12:04 A.M.", "DD/MM/YYYY HH12:MI AM", "05/02/2026 00:04:00"},
        {"05/02/2026 03:04 PM", "FXDD/MM/YYYY HH:MI A.M.",
         "ORA-01855: AM/A.M. or PM/P.M. required"},
        {"05/02/2026 03:04 XM", "DD/MM/YYYY HH:MI A.M.", "ORA-01855: AM/A.M. or PM/P.M. required"},
        {"Maio     , 05 2026", "FXMonth, DD YYYY",
         "ORA-01861: literal does not match format string"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.text, c.format), c.oracle) << c.text << " / " << c.format;
}

// NEXT_DAY: the first later date on the named day, in the session's
// language (full name or at least its abbreviation), keeping the time.
TEST(DateArithmetic, NextDayByTheSessionsDayNames)
{
    const double thursday = at(2026, 2, 5, 10, 30);
    const struct {
        // Three letters are the least that tell the days apart: "se" begins both segunda and
        // sexta, so it is refused.
        const char *day;
        const char *oracle;
    } cases[] = {
        {"SEXTA-FEIRA", "06/02/2026 10:30:00"},
        {"sexta", "06/02/2026 10:30:00"},
        {"Qui", "12/02/2026 10:30:00"}, // the same day of the week: a week on
        {"quarta-feira", "11/02/2026 10:30:00"},
        {"sáb", "07/02/2026 10:30:00"},
        {"DOMINGO", "08/02/2026 10:30:00"},
        {"seg", "09/02/2026 10:30:00"},
        {"TERXYZ", "10/02/2026 10:30:00"}, // letters after the abbreviation are ignored
        {"se", "ORA-01846: not a valid day of the week"},
        {"FRIDAY", "ORA-01846: not a valid day of the week"},
        {"", "ORA-01846: not a valid day of the week"},
    };
    for (const auto &c : cases) {
        std::string answer;
        // The try sits inside the loop, so a refused name becomes that row's answer and the
        // remaining rows still run.
        try {
            answer = formatDate(nextDay(thursday, c.day), "DD/MM/YYYY HH24:MI:SS");
        } catch (const FunctionError &e) {
            answer = e.what();
        }
        EXPECT_EQ(answer, c.oracle) << c.day;
    }
    // Dates before 1900 must find their weekday too: 30/12/1899 is a Saturday, so Sunday is one
    // day on. From a Wednesday to the next one is a full week, never zero days.
    EXPECT_EQ(formatDate(nextDay(at(1899, 12, 30), "dom"), "DD/MM/YYYY"), "31/12/1899");
    EXPECT_EQ(formatDate(nextDay(at(1800, 1, 1), "qua"), "DD/MM/YYYY"),
              "08/01/1800"); // a Wednesday
}

// REMAINDER rounds the quotient (to even at .5), where MOD floors it;
// BITAND truncates its arguments and ANDs their two's-complement bits.
TEST(NumberFunctions, RemainderBitandAndNanvl)
{
    // The answer is n2 - n1 * rounded quotient: 18 / 7 is about 2.57, which rounds to 3, and 18 -
    // 21 = -3. For 1.1 and 0.5 plain subtraction leaves 0.10000000000000009, so the result must
    // also lose its binary tail to equal 0.1.
    const struct {
        double n2, n1, oracle;
    } remainders[] = {
        {18, 7, -3}, // Oracle's documented example
        {5, 2, 1},   // 2.5 rounds to the even 2
        {7, 2, -1},  // 3.5 rounds to the even 4
        {-5, 2, -1},    {10, 3, 1},      {11, 3, -1},   {6, 3, 0}, {-6, 3, 0}, // no negative zero
        {5.5, 2, -0.5}, {1.1, 0.5, 0.1}, {0.5, 0.1, 0},
    };
    for (const auto &c : remainders)
        EXPECT_EQ(remainderOf(c.n2, c.n1), c.oracle) << c.n2 << ", " << c.n1;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the table cannot see a negative zero; the sign bit
    // needs its own check.
    EXPECT_FALSE(std::signbit(remainderOf(-6, 3)));
    try {
        remainderOf(1, 0);
        // Without this line a call that returned normally would pass unnoticed. ADD_FAILURE
        // records the failure and lets the checks below still run, where FAIL would leave the
        // test.
        ADD_FAILURE() << "REMAINDER(1, 0) gave an answer";
    } catch (const FunctionError &e) {
        EXPECT_STREQ(e.what(), "ORA-01476: divisor is equal to zero");
    }

    // In two's complement -6 ends in the bits 010, so ANDed with 7 it gives 2. The last row has
    // bit 32 set on both sides, and that bit must survive: a 32-bit AND would give 1.
    const struct {
        double a, b, oracle;
    } ands[] = {
        {6, 3, 2},   {7, 29, 5},     {5, 1, 1},
        {0, 255, 0}, {6.9, 3.9, 2},  {-1, 5, 5},
        {-6, 7, 2},  {-7.5, -1, -7}, {4294967296.0 + 5, 4294967296.0 + 3, 4294967296.0 + 1},
    };
    for (const auto &c : ands)
        EXPECT_EQ(bitAnd(c.a, c.b), c.oracle) << c.a << " & " << c.b;
    try {
        // 1e19 would fit an unsigned 64-bit integer but not a signed one, whose top is about
        // 9.22e18, and it is refused.
        bitAnd(1e19, 1);
        ADD_FAILURE() << "BITAND beyond 64 bits gave an answer";
    } catch (const FunctionError &e) {
        EXPECT_STREQ(e.what(), "ORA-03001: unimplemented feature: BITAND of values beyond 64 bits");
    }

    EXPECT_EQ(nanvl(4, 1), 4);
    EXPECT_EQ(nanvl(std::nan(""), 1), 1);
}

TEST(DateArithmetic, RoundTruncMonthsAndExtract)
{
    // A Monday, the 16th, in the middle month of a quarter and past noon: one value that lies just
    // beyond the turning points of MM, Q and DD, but before that of YYYY.
    const double d = at(2026, 2, 16, 13, 0, 0);
    // The calls run while the table is being built, so an exception from one of them ends the test
    // before any row is compared.
    const struct {
        double got;
        // Two last days of a month are whole months apart, whatever their day numbers. Otherwise
        // the day difference counts in 31sts: from 16 January to 1 February is 1 + (1 - 16) / 31 =
        // 16/31. ADD_MONTHS likewise carries a last day to a last day, so 28 February goes to 31
        // March.
        double oracle;
        const char *what;
    } cases[] = {
        {roundDate(d, "MM"), at(2026, 3, 1), "ROUND MM from the 16th"},
        {roundDate(at(2026, 2, 15, 23), "MM"), at(2026, 2, 1), "ROUND MM before the 16th"},
        {roundDate(d, "DD"), at(2026, 2, 17), "ROUND DD after noon"},
        {roundDate(d, "YYYY"), at(2026, 1, 1), "ROUND YYYY before July"},
        {roundDate(at(2026, 7, 1), "YYYY"), at(2027, 1, 1), "ROUND YYYY from July"},
        {roundDate(d, "Q"), at(2026, 4, 1), "ROUND Q from the 16th of the middle month"},
        {roundDate(at(2026, 2, 5, 10, 29, 30), "MI"), at(2026, 2, 5, 10, 30), "ROUND MI"},
        {truncateDate(d, "Q"), at(2026, 1, 1), "TRUNC Q"},
        {truncateDate(d, "D"), at(2026, 2, 15), "TRUNC D (Sunday)"},
        {truncateDate(d, "IW"), at(2026, 2, 16), "TRUNC IW (Monday)"},
        {addMonths(at(2026, 1, 31), 1), at(2026, 2, 28), "ADD_MONTHS to a shorter month"},
        {addMonths(at(2026, 2, 28), 1), at(2026, 3, 31), "ADD_MONTHS from a last day"},
        {monthsBetween(at(2026, 3, 31), at(2026, 2, 28)), 1, "MONTHS_BETWEEN of last days"},
        {monthsBetween(at(2026, 3, 15), at(2026, 1, 15)), 2, "MONTHS_BETWEEN of the same day"},
        {monthsBetween(at(2026, 2, 1), at(2026, 1, 16)), 16.0 / 31, "MONTHS_BETWEEN in 31sts"},
        {extractField(d, "YEAR"), 2026, "EXTRACT YEAR"},
        {extractField(d, "DAY"), 16, "EXTRACT DAY"},
        {wholeSeconds(at(2026, 2, 5, 10, 0, 0) + 0.4 / 86400), at(2026, 2, 5, 10), "whole seconds"},
    };
    // Times are fractions of a day and 16/31 has no exact double, so the comparison allows a few
    // units in the last place.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.oracle) << c.what;
    // The serial does hold a time, 13:00 here, yet an hour may not be extracted from it.
    EXPECT_THROW(extractField(d, "HOUR"), FunctionError); // ORA-30076 for a DATE
    EXPECT_THROW(truncateDate(d, "XX"), FunctionError);   // ORA-01898
}

TEST(Texts, TranslateSubstrPadAndInstr)
{
    // A character with no partner in the third argument is removed: ç and ã become c and a, while
    // the hyphen goes.
    EXPECT_EQ(translateText("ação-123", "çã-", "ca"), "acao123");
    EXPECT_EQ(translateText("abc", "abc", "x"), "x");
    // A start of 0 counts as 1. A negative start counts back from the end in characters, not
    // bytes, so -2 keeps both ã and o; no length means up to the end.
    EXPECT_EQ(substrText("abcdef", 0, 2), "ab");
    EXPECT_EQ(substrText("ação", -2, std::nullopt), "ão");
    // The flag picks the side to pad, true for the left. A text already longer than the width is
    // cut down to it.
    EXPECT_EQ(padText("7", 3, "0", true), "007");
    EXPECT_EQ(padText("abcd", 2, " ", false), "ab");
    // A negative start searches backwards from the end, but the position is still counted from the
    // front: "an" is met first at 4, then at 2.
    EXPECT_EQ(instrText("banana", "an", -1, 2), 2);
    EXPECT_THROW(instrText("banana", "an", 1, 0), FunctionError);
    EXPECT_EQ(initcapText("JOÃO da silva"), "João Da Silva");
}

// One registry: every Oracle name maps to a function with sane argument counts.
TEST(BuiltinRegistry, NamesAreUniqueAndCountsOrdered)
{
    for (const Builtin &b : builtinFunctions()) {
        // A negative maxArgs means no upper limit, so only the other rows must have their counts
        // in order.
        EXPECT_TRUE(b.maxArgs < 0 || b.minArgs <= b.maxArgs) << b.sqliteName;
        if (!b.oracleName.empty()) {
            // Addresses are compared, not contents: of two rows sharing a name the lookup can
            // return only one, so the other fails here. It also requires findBuiltin to point into
            // the same table that builtinFunctions gives.
            EXPECT_EQ(findBuiltin(b.oracleName), &b) << b.oracleName;
        }
    }
    EXPECT_EQ(findBuiltin("DECODE"), nullptr); // the translator rewrites it
}

// What the translator, the typing and the level checks read from a row.
TEST(BuiltinRegistry, KindsAndResultsOfRows)
{
    struct Case {
        // The emitted name depends on case: MAX is the aggregate, while max is the scalar that
        // GREATEST becomes. A lookup of emitted names that ignored case would mix the two up.
        std::string_view oracleName, emitted;
        Kind kind;
        Result result;
    };
    const Case cases[] = {
        {"SUM", "ora_sum", Kind::Aggregate, Result::Number},
        {"COUNT", "COUNT", Kind::Aggregate, Result::Number},
        {"MAX", "MAX", Kind::Aggregate, Result::FirstKnown},
        {"GREATEST", "max", Kind::Scalar, Result::FirstKnown},
        {"ROW_NUMBER", "row_number", Kind::Window, Result::Number},
        {"TRUNC", "ora_trunc", Kind::Scalar, Result::DateOrNumber},
        {"NVL", "coalesce", Kind::Scalar, Result::FirstKnown},
        {"NULLIF", "nullif", Kind::Scalar, Result::FirstArgument},
        {"TO_CHAR", "ora_to_char", Kind::Scalar, Result::Text},
        {"ADD_MONTHS", "ora_add_months", Kind::Scalar, Result::Date},
        {"EXTRACT", "ora_extract", Kind::Scalar, Result::Number},
    };
    for (const Case &c : cases) {
        const Builtin *b = findBuiltin(c.oracleName);
        // An assertion, since the lines below follow the pointer; a missing row ends the test
        // here.
        ASSERT_NE(b, nullptr) << c.oracleName;
        EXPECT_EQ(b->sqliteName, c.emitted) << c.oracleName;
        EXPECT_EQ(b->kind, c.kind) << c.oracleName;
        EXPECT_EQ(b->result, c.result) << c.oracleName;
        ASSERT_NE(emittedBuiltin(c.emitted), nullptr) << c.emitted;
        EXPECT_EQ(emittedBuiltin(c.emitted)->kind, c.kind) << c.emitted;
    }
    EXPECT_EQ(emittedBuiltin("ora_sysdate")->purity, Purity::ReadsSession);
    EXPECT_EQ(emittedBuiltin("ora_user")->purity, Purity::ReadsSession);
    EXPECT_EQ(emittedBuiltin("ora_set_role")->purity, Purity::ChangesSession);
    EXPECT_EQ(emittedBuiltin("PKG_ORVEN__GET_EMPRESA"), nullptr); // routines are not built-ins
    EXPECT_EQ(emittedBuiltin("sum"), nullptr);                    // printed names match exactly
}

} // namespace
