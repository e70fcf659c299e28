// Number and date display formats. Numbers are rounded half away from zero
// to the decimals the format asks for before a section is chosen, so a value
// that rounds to zero prints with the zero section and without a sign.
#include "platform/report/display_format.h"

#include "platform/db/value.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace orven::report {

// Turns numbers and dates into text by a format string. formatValue() picks the path by the
// variant's type: dates go to formatDateParts(), numbers go there too when the format looks like a
// date, and otherwise to formatNumber(). That one splits the format into sections, parses the
// chosen one into a NumberPattern, rounds the magnitude and lets applyPattern() write it. Number
// separators are handed in by the caller, while day and month names come from the default locale.
// No state is kept between calls.
NumberSeparators NumberSeparators::fromProcess()
{
    const QLocale locale;
    NumberSeparators separators;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (!decimal.isEmpty())
        separators.decimal = decimal.at(0);
    if (!group.isEmpty())
        separators.thousands = group.at(0);
    return separators;
}

namespace {

// Splits at semicolons outside quotes. The quotes stay in the sections because parsePattern()
// needs them to tell literals from placeholders. An empty format gives one empty section, so the
// first section is there to be read.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalDigits = 0;
    bool grouping = false;
};

// Reads one section from left to right. Literals before the first placeholder become the prefix,
// later ones the suffix, and the quotes are dropped. "#,0.000" gives grouping, one integer zero
// and three decimals, all three kept.
NumberPattern parsePattern(const QString &section)
{
    NumberPattern pattern;
    bool seenDigit = false;
    bool inDecimals = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? pattern.suffix : pattern.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            if (!pattern.suffix.isEmpty())
                continue; // digits after a literal tail are not placeholders we honour
            if (inDecimals) {
                ++pattern.decimalDigits;
                // The last '0' fixes how many decimals survive trimming: "0.0#" has two digits
                // with one kept, "0.#0" keeps both.
                if (c == QLatin1Char('0'))
                    pattern.decimalZeros = pattern.decimalDigits;
            } else if (c == QLatin1Char('0')) {
                ++pattern.integerZeros;
            }
        } else if (c == QLatin1Char('.') && pattern.suffix.isEmpty()) {
            inDecimals = true;
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !inDecimals && pattern.suffix.isEmpty()) {
            pattern.grouping = true;
        } else {
            (seenDigit ? pattern.suffix : pattern.prefix) += c;
        }
    }
    return pattern;
}

double roundHalfAway(double value, int decimals)
{
    // The nudge is added after scaling, so it is the same small part of the last kept decimal for
    // every count: 1.0005 at three decimals is near 1000.5, becomes 1001 and then 1.001.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // A nudge keeps 1.0005 (stored as 1.000499...) rounding up as written.
    return std::round(scaled + std::copysign(1e-7, scaled)) / scale;
}

// Expects a magnitude without sign, already rounded to the pattern's decimals; a minus comes from
// the section's prefix or from formatNumber().
QString applyPattern(double magnitude, const NumberPattern &pattern, NumberSeparators separators)
{
    const QString digits = QString::number(magnitude, 'f', pattern.decimalDigits);
    QString integer = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1, 1);
    while (fraction.size() > pattern.decimalZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a '0' before the point a zero integer part vanishes: 0.5 with "#.00" prints ".50".
    if (integer == QLatin1String("0") && pattern.integerZeros == 0)
        integer.clear();
    while (integer.size() < pattern.integerZeros)
        integer.prepend(QLatin1Char('0'));
    if (pattern.grouping) {
        // Works from the right so that an insertion does not shift the positions still to come:
        // "1234567" gets separators at 4 and then at 1.
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, separators.thousands);
    }
    QString text = pattern.prefix + integer;
    if (!fraction.isEmpty())
        text += separators.decimal + fraction;
    return text + pattern.suffix;
}

QString generalNumber(double value, NumberSeparators separators)
{
    QString text = QString::fromStdString(db::decimalText(value));
    text.replace(QLatin1Char('.'), separators.decimal);
    return text;
}

} // namespace

QString formatNumber(double value, const QString &format, NumberSeparators separators)
{
    if (format.trimmed().isEmpty())
        return generalNumber(value, separators);
    const QStringList sections = splitSections(format);
    const NumberPattern positive = parsePattern(sections.at(0));
    // The positive section's decimals decide whether the value counts as zero. With "0.00;-0.00",
    // -0.004 rounds to 0 and prints "0.00".
    const double rounded = roundHalfAway(std::fabs(value), positive.decimalDigits);

    if (rounded == 0.0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        const NumberPattern zero = parsePattern(sections.at(2));
        return applyPattern(0.0, zero, separators);
    }
    if (value < 0 && rounded != 0.0) {
        if (sections.size() >= 2 && !sections.at(1).isEmpty()) {
            // Rounds again from the original value, since the negative section may ask for other
            // decimals than the positive one.
            const NumberPattern negative = parsePattern(sections.at(1));
            return applyPattern(roundHalfAway(-value, negative.decimalDigits), negative,
                                separators);
        }
        // Without a negative section the sign goes before the positive prefix.
        return QLatin1Char('-') + applyPattern(rounded, positive, separators);
    }
    return applyPattern(rounded, positive, separators);
}

namespace {

// width is the least number of digits, padded with zeros: 7 at width 2 gives "07", while 2024 at
// width 1 is written whole. The digits come out lowest first, so the buffer is read backwards.
void appendDigits(QString &out, int value, int width)
{
    char digits[12];
    int len = 0;
    unsigned v = unsigned(value < 0 ? -value : value);
    do {
        digits[len++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (value < 0)
        out += QLatin1Char('-');
    for (int i = len; i < width; ++i)
        out += QLatin1Char('0');
    while (len > 0)
        out += QLatin1Char(digits[--len]);
}

QString formatDateParts(const QDate &date, const QTime &time, const QString &format);

} // namespace

QString formatDateTime(const QDateTime &value, const QString &format)
{
    if (!value.isValid())
        return {};
    return formatDateParts(value.date(), value.time(), format);
}

namespace {

// Reads the format as runs of one letter, case ignored, and the run's length picks the form: for
// the fifth of a month "d" gives 5 and "dd" gives 05. Characters that are not codes are copied.
QString formatDateParts(const QDate &date, const QTime &time, const QString &format)
{
    QString out;
    out.reserve(format.size() + 4);
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // once: each of day(), month(), year() converts
    // Set by an hour code so that a following "mm" means minutes; in "dd/mm/yyyy hh:mm" the first
    // "mm" is the month. Separators and quoted text leave it set, while the other codes clear it.
    bool afterHour = false;
    int i = 0;
    const int n = format.size();
    while (i < n) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = format.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text.
            const int stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < n && format.at(i + run).toLower() == lower)
            ++run;
        switch (lower.unicode()) {
        case 'd':
            if (run >= 4)
                out += QLocale().dayName(date.dayOfWeek());
            else if (run == 3)
                out += QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                appendDigits(out, day, run == 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'm':
            if (afterHour && run <= 2) {
                appendDigits(out, time.minute(), run == 2 ? 2 : 1);
            } else if (run >= 4) {
                out += QLocale().monthName(month);
            } else if (run == 3) {
                out += QLocale().monthName(month, QLocale::ShortFormat);
            } else {
                appendDigits(out, month, run == 2 ? 2 : 1);
            }
            afterHour = false;
            break;
        case 'y':
            appendDigits(out, run <= 2 ? year % 100 : year, run <= 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'h':
            appendDigits(out, time.hour(), run >= 2 ? 2 : 1);
            afterHour = true;
            break;
        case 'n':
            appendDigits(out, time.minute(), run >= 2 ? 2 : 1);
            afterHour = false;
            break;
        case 's':
            appendDigits(out, time.second(), run >= 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'z':
            appendDigits(out, time.msec(), 3);
            afterHour = false;
            break;
        default: out += QString(run, c); break;
        }
        i += run;
    }
    return out;
}

} // namespace

// A stored date is a wall-clock reading with no zone. Held as UTC it keeps
// every hour (a local-time QDateTime moves or loses the hour a clock skips
// when summer time starts) and it costs no look-up of the machine's zone,
// which the C library makes by checking /etc/localtime on every call.
QDateTime dateTimeFromDays(double days)
{
    const QDate epoch(1899, 12, 30);
    const double whole = std::floor(days);
    // floor() leaves a fraction that is not negative: 1.5 gives whole 1 and 43200000 ms, which is
    // noon on 1899-12-31. Adding the milliseconds to midnight also carries into the next day when
    // rounding reaches a full 86400000.
    const qint64 msecs = std::llround((days - whole) * 86400000.0);
    return QDateTime(epoch.addDays(static_cast<qint64>(whole)), QTime(0, 0), Qt::UTC)
        .addMSecs(msecs);
}

// A '0' or '#' makes it a number format at once. Otherwise one of d, y, h or n is enough; "mm" or
// "ss" alone does not count.
bool isDateFormat(const QString &format)
{
    if (format.isEmpty())
        return false;
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')))
        return false;
    for (const QChar c : format) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
            l == QLatin1Char('n'))
            return true;
    }
    return false;
}

// Goes by the stored type, not the content, so a string of digits is not numeric and formatValue()
// prints it as it stands.
bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long: return true;
    default: return false;
    }
}

QString formatValue(const QVariant &value, const QString &format, NumberSeparators separators,
                    bool blankWhenZero)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        QDate date;
        QTime time(0, 0);
        if (type == QMetaType::QDate) {
            date = value.toDate();
        } else {
            const QDateTime when = value.toDateTime();
            date = when.date();
            time = when.time();
        }
        if (!date.isValid())
            return {};
        if (!format.isEmpty())
            return formatDateParts(date, time, format);
        const bool dateOnly = time == QTime(0, 0);
        return formatDateParts(date, time,
                               dateOnly ? QStringLiteral("dd/mm/yyyy")
                                        : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    if (isNumeric(value)) {
        const double number = value.toDouble();
        // Tested before rounding: 0.001 with "0.00" still prints "0.00".
        if (number == 0.0 && blankWhenZero)
            return {};
        // A number under a date format is a day count: 1.5 with "dd/mm/yyyy hh:nn" prints
        // "31/12/1899 12:00".
        if (isDateFormat(format))
            return formatDateTime(dateTimeFromDays(number), format);
        // A double holds whole numbers exactly only up to 2^53, so an unformatted integer is read
        // from the variant again, not from number.
        if (format.isEmpty() && type != QMetaType::Double && type != QMetaType::Float)
            return QString::number(value.toLongLong());
        return formatNumber(number, format, separators);
    }
    return value.toString();
}

} // namespace orven::report
