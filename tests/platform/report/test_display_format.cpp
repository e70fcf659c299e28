// Display formats of data texts: number sections, grouping, rounding, the
// separators of the engine's setting, blank-when-zero, and date formats.
#include "platform/report/display_format.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ctime>

using namespace orven::report;

namespace {

// The decimal separator comes first, then the one for thousands.
const NumberSeparators kBrazil{QLatin1Char(','), QLatin1Char('.')};
const NumberSeparators kUs{QLatin1Char('.'), QLatin1Char(',')};

struct NumberCase {
    double value;
    const char *format;
    NumberSeparators separators;
    const char *expected;
};

// Has no members of its own; it ties the parameter type to the suite, so that each row of the
// table runs as a separate test.
class NumberFormats : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormats, PrintsAsTheFormatSays)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format), c.separators).toStdString(),
              c.expected)
        << c.value << " with " << c.format;
}

// Sections are parted by semicolons: positive, negative, zero. A negative section brings its own
// sign, so -1234 with "#,0;(#,0)" prints "(1.234)" without a minus. Rounding comes before the
// choice of sign and the grouping: -0.0004 at three decimals is zero and loses its minus, and
// 999.9996 becomes 1000.000, which then needs a thousands separator. An empty format prints the
// number ungrouped, with just the decimal separator applied.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormats,
    ::testing::Values(
        NumberCase{1234.5, "#,0.000;-#,0.000", kBrazil, "1.234,500"},
        NumberCase{-1234.5, "#,0.000;-#,0.000", kBrazil, "-1.234,500"},
        NumberCase{1234567.891, "#,0.000;-#,0.000", kBrazil, "1.234.567,891"},
        NumberCase{1234.5, "#,0.000;-#,0.000", kUs, "1,234.500"},
        NumberCase{0.5, "#,0;-#,0", kBrazil, "1"},
        NumberCase{2.5, "#,0;-#,0", kBrazil, "3"}, // half away from zero
        NumberCase{-2.5, "#,0;-#,0", kBrazil, "-3"},
        NumberCase{1.0005, "#,0.000", kBrazil, "1,001"}, // binary 1.000499... as written
        NumberCase{999.9996, "#,0.000", kBrazil, "1.000,000"},
        NumberCase{-0.0004, "#,0.000;-#,0.000", kBrazil, "0,000"}, // rounds to zero: no sign
        NumberCase{0.0, "#,0.00;-#,0.00;'zero'", kBrazil, "zero"},
        NumberCase{12.345, "#,0.0;-#,0.0", kBrazil, "12,3"},
        NumberCase{12.0, "0.##", kBrazil, "12"}, // optional decimals dropped
        NumberCase{12.5, "0.##", kBrazil, "12,5"},
        NumberCase{0.25, "#.00", kBrazil, ",25"}, // no integer zero asked for
        NumberCase{7.0, "000", kBrazil, "007"},
        NumberCase{-7.0, "0", kBrazil, "-7"}, // no negative section: a minus
        NumberCase{-1234.0, "#,0;(#,0)", kBrazil, "(1.234)"},
        NumberCase{1234.0, "R$ #,0.00", kBrazil, "R$ 1.234,00"},
        NumberCase{1234.0, "#,0 kg", kBrazil, "1.234 kg"},
        NumberCase{1234.5, "", kBrazil, "1234,5"}));

struct ValueCase {
    QVariant value;
    const char *format;
    // Affects numeric zeros, whole or decimal. A null value prints as an empty text even when this
    // is false.
    bool blankWhenZero;
    const char *expected;
};

class ValueFormats : public ::testing::TestWithParam<ValueCase> {};

// The kind of the value decides as much as the format does: the text "00123" passes through a
// number format untouched, and a number under a date format is read as a count of days.
TEST_P(ValueFormats, DataTextsPrintFieldValues)
{
    const ValueCase &c = GetParam();
    EXPECT_EQ(
        formatValue(c.value, QString::fromUtf8(c.format), kBrazil, c.blankWhenZero).toStdString(),
        c.expected);
}

// Day and month have one digit, so "dd/mm" and "d/m" print differently, and the month (3) differs
// from the minute (5), so an "mm" read the wrong way shows.
const QDateTime kWhen(QDate(2026, 3, 7), QTime(14, 5, 9));

// In the last row the whole part, 46088, is 7 March 2026 and the fraction .5 is half a day, hence
// 12:00. With an empty format a date prints as day/month/year, and a date with a time adds hours,
// minutes and seconds.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueFormats,
    ::testing::Values(ValueCase{QVariant(0.0), "#,0.000;-#,0.000", true, ""},
                      ValueCase{QVariant(0.0), "#,0.000;-#,0.000", false, "0,000"},
                      ValueCase{QVariant(qlonglong(0)), "#,0;-#,0", true, ""},
                      ValueCase{QVariant(qlonglong(0)), "#,0;-#,0", false, "0"},
                      ValueCase{QVariant(qlonglong(15300)), "#,0;-#,0", true, "15.300"},
                      ValueCase{QVariant(qlonglong(42)), "", true, "42"},
                      ValueCase{QVariant(), "#,0", false, ""},
                      ValueCase{QVariant(QMetaType::fromType<double>()), "#,0", false, ""}, // null
                      ValueCase{QVariant(QStringLiteral("00123")), "#,0", true, "00123"},
                      ValueCase{QVariant(kWhen), "dd/mm/yyyy", true, "07/03/2026"},
                      ValueCase{QVariant(kWhen), "dd/mm/yyyy hh:nn", true, "07/03/2026 14:05"},
                      ValueCase{QVariant(kWhen), "hh:mm", true, "14:05"}, // mm after hh: minutes
                      ValueCase{QVariant(kWhen), "d/m/yy", true, "7/3/26"},
                      ValueCase{QVariant(kWhen.date()), "", true, "07/03/2026"},
                      ValueCase{QVariant(kWhen), "", true, "07/03/2026 14:05:09"},
                      // Day numbers since 1899-12-30, as the database layer hands dates over.
                      ValueCase{QVariant(46088.5), "dd/mm/yyyy hh:nn", true, "07/03/2026 12:00"}));

// Brazil's clocks went from 00:00 to 01:00 on 4 November 2018. A box
// stamped 00:30 that day keeps its time whatever zone the machine is in.
TEST(StoredDates, KeepTheHourASummerTimeClockSkipped)
{
    // Without zone names in TZ the clock change could not be set up, and the test would prove
    // nothing.
    if (!orven::testsupport::timeZoneNamesInTz())
        GTEST_SKIP() << "this C run-time takes no IANA zone name in TZ";
    const QByteArray before = qgetenv("TZ");
    // The C run-time takes up a changed TZ when tzset() is called, so the two go together, here
    // and when the old value is put back.
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    // Day 43408 counted from 1899-12-30 is 4 November 2018; 30 of the day's 1440 minutes make
    // 00:30, inside the skipped hour.
    const double stamped = 43408.0 + 30.0 / 1440.0; // 04/11/2018 00:30
    // Both conversions must run before the zone is restored, since in most other zones 00:30
    // existed that day and nothing would be tested.
    const QString shown =
        formatValue(QVariant(stamped), QStringLiteral("dd/mm/yyyy hh:nn"), kBrazil, true);
    const QDateTime asHeld = dateTimeFromDays(stamped);
    // A variable that was not set is removed again instead of being left behind with an empty
    // value. Restoring comes before the checks, so the tests that follow run in the machine's own
    // zone whatever the outcome here.
    if (before.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
    EXPECT_EQ(shown.toStdString(), "04/11/2018 00:30");
    EXPECT_EQ(asHeld.time(), QTime(0, 30));
}

TEST(Separators, DefaultToTheProcessLocale)
{
    // The test main sets pt_BR as the default locale.
    const NumberSeparators separators = NumberSeparators::fromProcess();
    EXPECT_EQ(separators.decimal, QLatin1Char(','));
    EXPECT_EQ(separators.thousands, QLatin1Char('.'));
}

} // namespace
