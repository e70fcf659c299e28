// Text conversions under the process's format settings.
#include "platform/format/format_settings.h"

#include "platform/db/errors.h"
#include "platform/db/value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orven::format {

// Turns text into numbers and dates and back under a settings object that the whole process shares
// and callers may change through the reference. Each parser accepts a text whole or throws
// db::ConversionError quoting it, so no partly read value gets out. Dates are read by small
// helpers that move one shared position along the text, while the day arithmetic and the digits of
// a number come from the db value helpers.
FormatSettings &settings()
{
    static FormatSettings s;
    return s;
}

std::int64_t strToInt(std::string_view text)
{
    // As the platform's conversion: optional blanks before, sign, digits; nothing after.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const size_t digitsStart = i;
    std::int64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        // Stopping once the value passes 2^31 keeps the 64-bit accumulator from overflowing,
        // however many digits follow.
        if (value > 2147483648LL)
            break;
        ++i;
    }
    // The magnitude is gathered without its sign, so the limits differ by one: "-2147483648"
    // passes and "2147483648" does not.
    const bool fits = negative ? value <= 2147483648LL : value <= 2147483647LL;
    // Catches an empty text, a lone sign and anything after the digits, a trailing blank included.
    if (i == digitsStart || i != text.size() || !fits)
        throw db::ConversionError("'" + std::string(text) + "' is not a valid integer value");
    return negative ? -value : value;
}

double strToFloat(std::string_view text)
{
    std::string s(text);
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    std::string c;
    // Only digits, signs, e/E and the settings' separator get through, which keeps words such as
    // "inf" and "nan" from strtod. With ',' as the separator, "1,5" becomes "1.5" and "1.234,5" is
    // refused for its '.'.
    bool valid = !s.empty();
    for (char ch : s) {
        if (ch == settings().decimalSeparator)
            c.push_back('.');
        else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+' ||
                 ch == 'e' || ch == 'E')
            c.push_back(ch);
        else
            valid = false;
    }
    char *end = nullptr;
    const double v = valid ? std::strtod(c.c_str(), &end) : 0;
    // strtod stops at the first character it cannot use, so "1-2" or "1,2,3" leaves end short of
    // the buffer's end.
    if (!valid || end != c.c_str() + c.size())
        throw db::ConversionError("'" + std::string(text) +
                                  "' is not a valid floating point value");
    return v;
}

namespace {

// Reads 1 to maxDigits digits at pos; no sign, nothing else.
bool readNumber(std::string_view s, size_t &pos, size_t maxDigits, int &value, size_t &digits)
{
    value = 0;
    digits = 0;
    while (pos < s.size() && digits < maxDigits &&
           std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos++] - '0');
        ++digits;
    }
    // A digit left over after maxDigits fails the read, so "123/4/2024" is refused instead of
    // taking 12 as the day.
    return digits > 0 && !(pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])));
}

bool readSymbol(std::string_view s, size_t &pos, char symbol)
{
    if (pos < s.size() && s[pos] == symbol) {
        ++pos;
        return true;
    }
    return false;
}

void skipBlanks(std::string_view s, size_t &pos)
{
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
}

} // namespace

double strToDate(std::string_view text)
{
    // d/m/y with a two-digit year in this century, then optionally
    // hh:nn[:ss]; blanks around, nothing else.
    int d = 0, m = 0, y = 0, hh = 0, mi = 0, ss = 0;
    size_t digits = 0, yearDigits = 0, pos = 0;
    skipBlanks(text, pos);
    bool ok = readNumber(text, pos, 2, d, digits) && readSymbol(text, pos, '/') &&
              readNumber(text, pos, 2, m, digits) && readSymbol(text, pos, '/') &&
              readNumber(text, pos, 4, y, yearDigits);
    // The time is tried only if something follows the blanks; trailing blanks alone leave a plain
    // date.
    if (ok && pos < text.size() && text[pos] == ' ') {
        skipBlanks(text, pos);
        if (pos < text.size()) {
            ok = readNumber(text, pos, 2, hh, digits) && readSymbol(text, pos, ':') &&
                 readNumber(text, pos, 2, mi, digits);
            if (ok && readSymbol(text, pos, ':'))
                ok = readNumber(text, pos, 2, ss, digits);
            skipBlanks(text, pos);
        }
    }
    ok = ok && pos == text.size();
    // Counts the digits typed, not the year's size: "5/3/24" means 2024, but "5/3/0024" stays in
    // year 24.
    if (ok && yearDigits <= 2)
        y += 2000;
    ok = ok && y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && hh < 24 && mi < 60 && ss < 60;
    if (ok) {
        const double days = db::encodeDateTime(y, m, d, hh, mi, ss);
        // The range check lets 31/04 through, so the day and month must also survive decoding. The
        // floor leaves the time of day out of that comparison.
        const db::CalendarDate back = db::decodeDateTime(std::floor(days));
        if (back.day == d && back.month == m)
            return days;
    }
    throw db::ConversionError("'" + std::string(text) + "' is not a valid date");
}

std::string floatToStr(double value)
{
    std::string s = db::decimalText(value);
    for (char &c : s)
        if (c == '.')
            c = settings().decimalSeparator;
    return s;
}

std::string dateToStr(double days) { return db::formatDateTime(days, false); }

std::string dateTimeToStr(double days)
{
    // A fraction means a time of day: 2.5 gives "01/01/1900 12:00:00" and 2 gives "01/01/1900".
    return db::formatDateTime(days, days != std::floor(days));
}

} // namespace orven::format
