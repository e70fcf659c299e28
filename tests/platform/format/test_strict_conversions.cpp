// The strict text conversions the screens and the tools read input with:
// whatever is not wholly a date or a number is refused, never read as a
// neighbouring value.
#include "platform/db/errors.h"
#include "platform/db/value.h"
#include "platform/format/format_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace orven;

TEST(StrictConversions, DatesAreReadWhole)
{
    struct Case {
        const char *text;
        double expected;
    };
    // The day comes first, so " 1/2/2020 " is 1 February, and the blanks around it are ignored. A
    // two-digit year 26 means 2026, and the seconds may be left out.
    const Case accepted[] = {
        {"01/01/2020", db::encodeDate(2020, 1, 1)},
        {" 1/2/2020 ", db::encodeDate(2020, 2, 1)},
        {"29/02/2024", db::encodeDate(2024, 2, 29)},
        {"15/06/26", db::encodeDate(2026, 6, 15)},
        {"15/12/2026 10:30", db::encodeDateTime(2026, 12, 15, 10, 30, 0)},
        {"15/12/2026 23:59:59", db::encodeDateTime(2026, 12, 15, 23, 59, 59)},
    };
    for (const Case &c : accepted)
        EXPECT_DOUBLE_EQ(format::strToDate(c.text), c.expected) << c.text;

    // Most of these are one step from an accepted text: 2023 has no 29 February, an hour needs its
    // minutes, the year stops at four digits and the day at two. A line feed at the end is refused
    // although a blank there is accepted.
    const char *refused[] = {
        "01/01/2020xyz", "15/06/-5",          "15/06/+5",    "29/02/2023",
        "31/04/2026",    "01/13/2026",        "00/01/2026",  "01/01/2020 25:00",
        "01/01/2020 10", "01/01/2020 10:00x", "1/1",         "",
        "01-01-2020",    "01/01/20201",       "001/01/2020", "01/01/2020\n"};
    for (const char *text : refused)
        EXPECT_THROW(format::strToDate(text), db::ConversionError) << text;
}

TEST(StrictConversions, NumbersAreReadWhole)
{
    EXPECT_EQ(format::strToInt(" 42"), 42);
    EXPECT_EQ(format::strToInt("-7"), -7);
    EXPECT_DOUBLE_EQ(format::strToFloat("12,5"), 12.5);
    // 2147483648 is one more than the largest 32-bit int, so it must throw and not wrap to a
    // negative number.
    for (const char *text : {"42x", "4 2", "", "2147483648", "0x10"})
        EXPECT_THROW(format::strToInt(text), db::ConversionError) << text;
    // The decimal separator here is the comma, so "12.5" is refused and not read as 12 or 125.
    for (const char *text : {"12.5", "1,2,3", "abc", "", "1e"})
        EXPECT_THROW(format::strToFloat(text), db::ConversionError) << text;
}

// Numbers as a person writes them: never an exponent, at most the 15
// significant digits a double stands for, whole 64-bit values in full.
TEST(StrictConversions, NumbersPrintWithoutAnExponent)
{
    struct Case {
        db::Value value;
        const char *text;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: as an integer it prints in full,
    // as a number it is stored as 9007199254740992 and cut to 15 digits, ending in 990. INT64_MIN
    // is there because its magnitude does not fit a signed 64-bit integer.
    const Case cases[] = {
        {db::Value::integer(9007199254740993LL), "9007199254740993"},
        {db::Value::integer(INT64_MIN), "-9223372036854775808"},
        {db::Value::number(9007199254740993.0), "9007199254740990"},
        {db::Value::number(1e20), "100000000000000000000"},
        {db::Value::number(-1.5e16), "-15000000000000000"},
        {db::Value::number(0.00001), "0.00001"},
        {db::Value::number(-1.25e-7), "-0.000000125"},
        {db::Value::number(0.1 + 0.2), "0.3"},
        {db::Value::number(12.5), "12.5"},
        {db::Value::number(123456.789), "123456.789"},
        {db::Value::number(1e15 + 0.5), "1000000000000000"},
        {db::Value::number(-3), "-3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.toText(), c.text);
        // toText writes a point whatever the settings, while floatToStr uses their separator: with
        // a comma, "12.5" becomes "12,5".
        std::string expected = c.text;
        for (char &ch : expected) {
            if (ch == '.')
                ch = format::settings().decimalSeparator;
        }
        // Integer values are left out, since passing them through a double could change their last
        // digits.
        if (c.value.type() == db::ValueType::Number) {
            EXPECT_EQ(format::floatToStr(c.value.toNumber()), expected) << "floatToStr";
        }
    }
}
