// Oracle's date rules as plain functions; see builtins_dates.h.
#include "platform/db/sqlite/builtins_dates.h"

#include "platform/db/sqlite/builtins_numbers.h"
#include "platform/db/sqlite/builtins_texts.h"
#include "platform/db/value.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace orven::db::sqlite {

namespace {

constexpr const char *monthAbbreviations[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                              "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Kept in capitals because readName upper-cases only the text it compares, and inCase only ever
// lowers. The position gives the month: index 0 is January, so callers subtract 1 from the month.
constexpr const char *monthNames[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                      "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                      "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
// Index 0 is Sunday, in step with weekday() and with dayAbbreviations.
constexpr const char *dayNames[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                    "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
constexpr const char *dayAbbreviations[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

constexpr const char *formatNotRecognized = "ORA-01821: date format not recognized";

// Changes ASCII letters only, whatever the locale; the bytes of a UTF-8 letter such as Ç pass
// through as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Only the text is upper-cased, so upperWord must already be in capitals or it can never match.
bool startsWithUpper(std::string_view text, size_t at, std::string_view upperWord)
{
    // The position is tested first because the sizes are unsigned: past the end, the subtraction
    // would wrap to a huge number and let the loop read outside the text.
    if (at > text.size() || text.size() - at < upperWord.size())
        return false;
    for (size_t i = 0; i < upperWord.size(); ++i)
        if (upper(text[at + i]) != upperWord[i])
            return false;
    return true;
}

// The meaning of a piece of a date picture, shared by formatting and parsing. formatDate prints
// all of them but the two modifiers, while parseDate reads a part of them and rejects the rest
// with ORA-01820. None stands for a single character that is no element: punctuation, or an
// unknown letter or digit.
enum class Element {
    None,
    Year4,
    Year3,
    Year1,
    Year2,
    RoundYear2,
    Month,
    MonthAbbrev,
    MonthName,
    Day,
    DayOfYear,
    DayOfWeek,
    DayName,
    DayAbbrev,
    Hour24,
    Hour12,
    Minute,
    Second,
    SecondsOfDay,
    Meridian,
    MeridianDots,
    Quarter,
    WeekOfYear,
    IsoWeek,
    WeekOfMonth,
    Julian,
    FillMode,
    Exact
};

// Date format elements, longest first.
Element elementAt(std::string_view format, size_t at, size_t &length)
{
    struct Known {
        const char *text;
        Element element;
    };
    // The first match wins, so a word must stand before any shorter word it begins with. With DD
    // ahead of DDD, "DDD" would be read as a day of the month followed by a day of the week.
    static constexpr Known known[] = {
        {"SSSSS", Element::SecondsOfDay},
        {"MONTH", Element::MonthName},
        {"YYYY", Element::Year4},
        {"RRRR", Element::Year4},
        {"HH24", Element::Hour24},
        {"HH12", Element::Hour12},
        {"A.M.", Element::MeridianDots},
        {"P.M.", Element::MeridianDots},
        {"YYY", Element::Year3},
        {"MON", Element::MonthAbbrev},
        {"DDD", Element::DayOfYear},
        {"DAY", Element::DayName},
        {"YY", Element::Year2},
        {"RR", Element::RoundYear2},
        {"MM", Element::Month},
        {"DD", Element::Day},
        {"DY", Element::DayAbbrev},
        {"HH", Element::Hour12},
        {"MI", Element::Minute},
        {"SS", Element::Second},
        {"AM", Element::Meridian},
        {"PM", Element::Meridian},
        {"WW", Element::WeekOfYear},
        {"IW", Element::IsoWeek},
        {"FM", Element::FillMode},
        {"FX", Element::Exact},
        {"Y", Element::Year1},
        {"D", Element::DayOfWeek},
        {"Q", Element::Quarter},
        {"W", Element::WeekOfMonth},
        {"J", Element::Julian},
    };
    for (const Known &k : known) {
        if (startsWithUpper(format, at, k.text)) {
            length = std::strlen(k.text);
            return k.element;
        }
    }
    // The length is 1 even without a match, so that loops which advance by it always move on.
    length = 1;
    return Element::None;
}

// Capitals as the element is written: "MONTH", "Month" or "month".
std::string inCase(std::string_view name, std::string_view written)
{
    // The case of the first letter, and of the second letter (A.M.: the "M").
    const bool firstUpper = !written.empty() && written[0] >= 'A' && written[0] <= 'Z';
    // Dots are stepped over, so "A.M." is judged by its "A" and its "M".
    size_t second = 1;
    while (second < written.size() && written[second] == '.')
        ++second;
    const bool secondUpper =
        second < written.size() && written[second] >= 'A' && written[second] <= 'Z';
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // The first letter follows the first written letter and the rest follow the second:
        // "Month" gives "Maio" and "MONTH" gives "MAIO". A small first letter makes the whole name
        // small, even for "mONTH".
        const bool lower = !firstUpper || (i > 0 && !secondUpper);
        if (lower && c >= 'A' && c <= 'Z')
            c = char(c + 32);
        else if (lower && static_cast<unsigned char>(c) == 0xC3 && i + 1 < name.size()) {
            out += c; // Ç, Á: upper-case Latin-1 letters in UTF-8 become lower by +0x20
            c = char(name[++i] + 0x20);
        }
        out += c;
    }
    return out;
}

// Counts characters, not bytes, by passing over UTF-8 continuation bytes (10xxxxxx): "MARÇO" has
// six bytes but counts as 5. The month names give 9 (FEVEREIRO) and the day names 13
// (SEGUNDA-FEIRA).
size_t nameWidth(const char *const *names, size_t count)
{
    size_t widest = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t chars = 0;
        for (const char *c = names[i]; *c; ++c)
            chars += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
        widest = chars > widest ? chars : widest;
    }
    return widest;
}

// Pads to the widest name of the table so that columns line up: "Maio" gets five blanks to reach
// 9. Under FM the name stays as it is. The name must come from that same table, since the unsigned
// subtraction below relies on it not being wider than the widest entry.
std::string padName(std::string name, const char *const *names, size_t count, bool fill)
{
    if (fill)
        return name;
    size_t chars = 0;
    for (unsigned char c : name)
        chars += (c & 0xC0) != 0x80;
    return name + std::string(nameWidth(names, count) - chars, ' ');
}

long dayNumber(double serial) { return long(std::floor(serial)); }
// Day 0, 1899-12-30, was a Saturday, hence the + 6: serial 0 gives 6 and serial 1 gives 0. The + 7
// keeps the result from going negative for earlier dates: serial -1 gives (-1 + 7 + 6) % 7 = 5, a
// Friday.
int weekday(double serial) { return int((dayNumber(serial) % 7 + 7 + 6) % 7); } // 0 = Sunday

// Counts from 1: 1 March is day 60, or 61 in a leap year.
int dayOfYear(const DateParts &p)
{
    int day = p.day;
    for (int m = 1; m < p.month; ++m)
        day += daysInMonth(p.year, m);
    return day;
}

// An ISO week belongs to the year that holds its Thursday, so the week is counted in that year.
// For Friday 2021-01-01 the Thursday is 2020-12-31, day 366, which gives 365 / 7 + 1 = week 53.
int isoWeek(double serial)
{
    const double day = std::floor(serial);
    const double thursday = day - double((weekday(day) + 6) % 7) + 3; // Thursday of its ISO week
    const DateParts t = splitDate(thursday);
    return (dayOfYear(t) - 1) / 7 + 1;
}

} // namespace

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, because it indexes the table unchecked; parseDate tests the month
// before it calls this.
int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// The time is rounded to a second before decoding, since a fraction of a day is seldom exact in
// binary and could otherwise show as one second less. A time that rounds up to 24:00:00 moves to
// midnight of the next day.
DateParts splitDate(double serial)
{
    const double day = std::floor(serial);
    const db::CalendarDate c =
        db::decodeDateTime(day + std::round((serial - day) * 86400.0) / 86400.0);
    return {c.year, c.month, c.day, c.hour, c.minute, c.second};
}

double joinDate(const DateParts &p)
{
    return db::encodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

// Rebuilds the fraction from a whole count of seconds, so two serials that reached the same second
// by different arithmetic become the same double. A fraction of 0.999999 is 86399.91 seconds,
// rounds to 86400 and yields the next day.
double wholeSeconds(double serial)
{
    const double day = std::floor(serial);
    const double seconds = std::round((serial - day) * 86400.0);
    if (seconds == 0)
        return day;
    return day + seconds / 86400.0;
}

// One element that number formats lack is enough to decide. "DD/MM" is a date format at its first
// element, while in "FM9G999D99" the FM and the D prove nothing and the answer is false.
bool isDateFormat(std::string_view format)
{
    for (size_t i = 0; i < format.size();) {
        size_t length = 0;
        const Element e = elementAt(format, i, length);
        // MI, D and FM also belong to number formats.
        if (e != Element::None && e != Element::Minute && e != Element::FillMode &&
            e != Element::DayOfWeek)
            return true;
        i += length;
    }
    return false;
}

// Walks the picture once from left to right and appends the text of each element. The date is
// split only once, so all printed parts come from the same rounded second; an unknown letter or
// digit throws.
std::string formatDate(double serial, std::string_view format)
{
    const DateParts p = splitDate(serial);
    std::string out;
    bool fill = false;
    char buffer[32];
    // Under FM the minimum width falls to 1, which drops the leading zeros: March as MM is "03",
    // but "3" after FM. The width never cuts a longer number.
    auto number = [&](int value, int width) {
        std::snprintf(buffer, sizeof buffer, "%0*d", fill ? 1 : width, value);
        out += buffer;
    };
    for (size_t i = 0; i < format.size();) {
        // Quoted text is copied without its quotes and before any look for elements, or the
        // letters of "de" would be taken as picture. A quote that is never closed runs to the end
        // of the format.
        if (format[i] == '"') {
            const size_t end = format.find('"', i + 1);
            out +=
                format.substr(i + 1, (end == std::string_view::npos ? format.size() : end) - i - 1);
            i = end == std::string_view::npos ? format.size() : end + 1;
            continue;
        }
        size_t length = 0;
        const Element element = elementAt(format, i, length);
        const std::string_view written = format.substr(i, length);
        switch (element) {
        // FM is a switch: it holds for all elements after it until another FM turns it off.
        case Element::FillMode: fill = !fill; break;
        case Element::Exact: break;
        case Element::Year4: number(p.year, 4); break;
        case Element::Year3: number(p.year % 1000, 3); break;
        case Element::Year2:
        case Element::RoundYear2: number(p.year % 100, 2); break;
        case Element::Year1: number(p.year % 10, 1); break;
        case Element::Month: number(p.month, 2); break;
        case Element::MonthAbbrev: out += inCase(monthAbbreviations[p.month - 1], written); break;
        case Element::MonthName:
            out += padName(inCase(monthNames[p.month - 1], written), monthNames, 12, fill);
            break;
        case Element::Day: number(p.day, 2); break;
        case Element::DayOfYear: number(dayOfYear(p), 3); break;
        case Element::DayOfWeek: number(weekday(serial) + 1, 1); break;
        case Element::DayName:
            out += padName(inCase(dayNames[weekday(serial)], written), dayNames, 7, fill);
            break;
        case Element::DayAbbrev: out += inCase(dayAbbreviations[weekday(serial)], written); break;
        case Element::Hour24: number(p.hour, 2); break;
        // Midnight and noon both show as 12, and 13:00 as 1.
        case Element::Hour12: number(p.hour % 12 == 0 ? 12 : p.hour % 12, 2); break;
        case Element::Minute: number(p.minute, 2); break;
        case Element::Second: number(p.second, 2); break;
        // 13:01:01 gives 46800 + 60 + 1 = 46861.
        case Element::SecondsOfDay: number(p.hour * 3600 + p.minute * 60 + p.second, 5); break;
        // Only the capitals come from the picture; which half of the day is printed depends on the
        // hour, so "am" prints "pm" at 15:00.
        case Element::Meridian: out += inCase(p.hour < 12 ? "AM" : "PM", written); break;
        case Element::MeridianDots: out += inCase(p.hour < 12 ? "A.M." : "P.M.", written); break;
        case Element::Quarter: number((p.month - 1) / 3 + 1, 1); break;
        // Weeks here are runs of seven days from 1 January, whatever weekday that is, unlike IW,
        // which follows Monday weeks. W counts the same way from the first of the month.
        case Element::WeekOfYear: number((dayOfYear(p) - 1) / 7 + 1, 2); break;
        case Element::IsoWeek: number(isoWeek(serial), 2); break;
        case Element::WeekOfMonth: number((p.day - 1) / 7 + 1, 1); break;
        // The constant is the Julian day of serial 0, so 2000-01-01 (serial 36526) prints 2451545.
        case Element::Julian: number(int(dayNumber(serial) + 2415019), 7); break;
        // Punctuation, blanks and the bytes of non-ASCII letters are copied as they stand; an
        // ASCII letter or digit that starts no element is an error.
        case Element::None: {
            const char c = format[i];
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                throw FunctionError(formatNotRecognized);
            out += c;
            break;
        }
        }
        i += length;
    }
    return out;
}

// Moves two cursors, f over the picture and t over the text, and collects the parts. Apart from
// the 12-hour check, ranges are tested after the loop, because the elements may come in any order
// and the day can only be judged once month and year are known. The current date supplies a
// missing year or month only.
double parseDate(std::string_view text, std::string_view format, double now)
{
    DateParts p;
    // These replace the defaults of DateParts, which are those of 1899-12-30. A picture without a
    // day thus means the first of the month.
    p.year = 0;
    p.month = 1;
    p.day = 1;
    bool haveYear = false, haveMonth = false, afternoon = false, meridian = false;
    // FX asks for the text exactly as the picture: no extra blanks, the same
    // punctuation, every number at its full width unless FM lets leading
    // zeros go. Both modifiers switch their mode on and off again.
    bool exact = false, fill = false;
    size_t t = 0;
    auto skipBlanks = [&] {
        while (!exact && t < text.size() && text[t] == ' ')
            ++t;
    };
    // Stops at maxDigits even when more digits follow, which lets "05032024" be read by "DDMMYYYY"
    // as 05, 03 and 2024. Outside FX fewer digits will do, so "5/3/2024" also fits "DD/MM/YYYY".
    auto readNumber = [&](int maxDigits) {
        skipBlanks();
        int digits = 0;
        int value = 0;
        while (t < text.size() && digits < maxDigits && text[t] >= '0' && text[t] <= '9') {
            value = value * 10 + (text[t++] - '0');
            ++digits;
        }
        if (digits == 0)
            throw FunctionError(
                "ORA-01858: a non-numeric character was found where a numeric was expected");
        if (exact && !fill && digits < maxDigits)
            throw FunctionError(
                "ORA-01862: the numeric value does not match the length of the format item");
        return value;
    };
    // Returns the number of the name counted from 1, or 0 when none fits. The cursor then stays
    // where the name was expected, so the caller can try another table.
    auto readName = [&](const char *const *names, int count) {
        skipBlanks();
        for (int i = 0; i < count; ++i)
            if (startsWithUpper(text, t, names[i])) {
                t += std::strlen(names[i]);
                return i + 1;
            }
        return 0;
    };
    for (size_t f = 0; f < format.size();) {
        size_t length = 0;
        const Element element = elementAt(format, f, length);
        // The modifiers take no text, so they are handled before the end-of-text check: a trailing
        // FM is no error when the text is used up.
        if (element == Element::FillMode || element == Element::Exact) {
            if (element == Element::Exact)
                exact = !exact;
            else
                fill = !fill;
            f += length;
            continue;
        }
        if (t >= text.size()) {
            if (exact)
                throw FunctionError("ORA-01861: literal does not match format string");
            break; // the rest of the picture (e.g. the time) defaults to zero
        }
        switch (element) {
        case Element::Year4:
            p.year = readNumber(4);
            haveYear = true;
            break;
        case Element::Year2:
            // YY always means the 2000s, so 99 is 2099; RR below picks the century by the value.
            p.year = 2000 + readNumber(2);
            haveYear = true;
            break;
        case Element::RoundYear2: {
            // Up to four digits are taken: 49 becomes 2049, 50 becomes 1950, and 1998 stays as
            // written.
            const int value = readNumber(4);
            p.year = value >= 100 ? value : value < 50 ? 2000 + value : 1900 + value;
            haveYear = true;
            break;
        }
        case Element::Month:
            p.month = readNumber(2);
            haveMonth = true;
            break;
        case Element::MonthAbbrev:
        case Element::MonthName: {
            // Full names go first because the abbreviations begin them: trying "ABR" first on
            // "ABRIL" would leave "IL" for the next element. MON and MONTH each accept both forms.
            int found = readName(monthNames, 12);
            if (!found)
                found = readName(monthAbbreviations, 12);
            if (!found)
                throw FunctionError("ORA-01843: not a valid month");
            p.month = found;
            haveMonth = true;
            break;
        }
        case Element::Day: p.day = readNumber(2); break;
        case Element::Hour24: p.hour = readNumber(2); break;
        case Element::Hour12:
            p.hour = readNumber(2);
            // Checked at once, since the conversion after the loop takes the hour modulo 12 and
            // would turn a wrong 13 PM into 13:00 unnoticed.
            if (p.hour < 1 || p.hour > 12)
                throw FunctionError("ORA-01849: hour must be between 1 and 12");
            break;
        case Element::Minute: p.minute = readNumber(2); break;
        case Element::Second: p.second = readNumber(2); break;
        case Element::Meridian:
        case Element::MeridianDots: {
            skipBlanks();
            // Either form stands for the other, but under FX.
            const bool dots =
                exact ? element == Element::MeridianDots
                      : startsWithUpper(text, t, "A.M.") || startsWithUpper(text, t, "P.M.");
            if (startsWithUpper(text, t, dots ? "A.M." : "AM"))
                afternoon = false;
            else if (startsWithUpper(text, t, dots ? "P.M." : "PM"))
                afternoon = true;
            else
                throw FunctionError("ORA-01855: AM/A.M. or PM/P.M. required");
            t += dots ? 4 : 2;
            meridian = true;
            break;
        }
        case Element::None: {
            const char c = format[f];
            const bool alnum =
                (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (alnum)
                throw FunctionError(formatNotRecognized);
            // Oracle lets any punctuation stand for any other, but FX, and
            // blanks before it (a name padded to its full width: "Maio     ,").
            if (exact) {
                // The end-of-text check at the top of the loop has made sure that there is a
                // character here.
                if (text[t] != c)
                    throw FunctionError("ORA-01861: literal does not match format string");
                ++t;
            } else if (c != ' ' && (skipBlanks(), t >= text.size())) {
                // Leaves the switch, not the loop. Only blanks were left in the text, so the next
                // element meets the end-of-text check.
                break;
            } else if (text[t] == ' ' ||
                       !((text[t] >= '0' && text[t] <= '9') || (text[t] >= 'A' && text[t] <= 'Z') ||
                         (text[t] >= 'a' && text[t] <= 'z'))) {
                // A letter or digit in the text is not consumed but left for the next element, so
                // punctuation may be missing: "05032024" also reads under "DD/MM/YYYY" as 5 March
                // 2024.
                ++t;
            }
            break;
        }
        // Elements that formatDate can print but that are not read here, such as DDD, DAY, Q, WW
        // or J.
        default: throw FunctionError("ORA-01820: format code cannot appear in date input format");
        }
        f += length;
    }
    // Trailing blanks are ignored, but under FX they count as text left over.
    skipBlanks();
    if (t < text.size())
        throw FunctionError(
            "ORA-01830: date format picture ends before converting entire input string");
    if (!haveYear || !haveMonth) {
        // Oracle fills a missing year or month from the current date.
        const DateParts today = splitDate(now);
        if (!haveYear)
            p.year = today.year;
        if (!haveMonth)
            p.month = today.month;
    }
    // Done after the loop so that the AM or PM may stand before or after the hour: 12 AM becomes
    // 0, 12 PM stays 12 and 3 PM becomes 15.
    if (meridian)
        p.hour = p.hour % 12 + (afternoon ? 12 : 0);
    if (p.year < 1 || p.year > 9999)
        throw FunctionError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // Must come before the call of daysInMonth, which indexes its table by the month.
    if (p.month < 1 || p.month > 12)
        throw FunctionError("ORA-01843: not a valid month");
    if (p.day < 1 || p.day > 31)
        throw FunctionError("ORA-01847: day of month must be between 1 and last day of month");
    // Catches days that exist in other months only, such as 31 April, or 29 February 2023.
    if (p.day > daysInMonth(p.year, p.month))
        throw FunctionError("ORA-01839: date not valid for month specified");
    if (p.hour > 23)
        throw FunctionError("ORA-01850: hour must be between 0 and 23");
    if (p.minute > 59)
        throw FunctionError("ORA-01851: minutes must be between 0 and 59");
    if (p.second > 59)
        throw FunctionError("ORA-01852: seconds must be between 0 and 59");
    return joinDate(p);
}

namespace {

// The whole word must match: a test of the beginning alone would take "DD" for "D", a week instead
// of a day.
bool isUnit(std::string_view unit, std::string_view u)
{
    return unit.size() == u.size() && startsWithUpper(unit, 0, u);
}

enum class Unit { Day, Month, Year, Quarter, Hour, Minute, Week, IsoWeek };

Unit unitOf(std::string_view unit)
{
    auto is = [&](std::string_view u) { return isUnit(unit, u); };
    if (is("DD") || is("DDD") || is("J"))
        return Unit::Day;
    if (is("MM") || is("MON") || is("MONTH") || is("RM"))
        return Unit::Month;
    if (is("YYYY") || is("YEAR") || is("YY") || is("Y") || is("RRRR") || is("RR") || is("SYYYY") ||
        is("YYY") || is("SYEAR"))
        return Unit::Year;
    if (is("Q"))
        return Unit::Quarter;
    if (is("HH") || is("HH24") || is("HH12"))
        return Unit::Hour;
    if (is("MI"))
        return Unit::Minute;
    if (is("D") || is("DY") || is("DAY"))
        return Unit::Week;
    if (is("IW"))
        return Unit::IsoWeek;
    throw FunctionError("ORA-01898: too many precision specifiers");
}

} // namespace

// Splits the date, resets the parts below the unit to their first value and joins it again. Weeks
// do not follow the calendar parts, so they are reckoned on the day number instead.
double truncateDate(double serial, std::string_view unitText)
{
    DateParts p = splitDate(serial);
    switch (unitOf(unitText)) {
    case Unit::Day: p.hour = p.minute = p.second = 0; break;
    case Unit::Month:
        p.day = 1;
        p.hour = p.minute = p.second = 0;
        break;
    case Unit::Year:
        p.month = p.day = 1;
        p.hour = p.minute = p.second = 0;
        break;
    case Unit::Quarter:
        // The integer division finds the first month of the quarter: May gives (5 - 1) / 3 * 3 + 1
        // = 4, April.
        p.month = (p.month - 1) / 3 * 3 + 1;
        p.day = 1;
        p.hour = p.minute = p.second = 0;
        break;
    case Unit::Hour: p.minute = p.second = 0; break;
    case Unit::Minute: p.second = 0; break;
    case Unit::Week:
    case Unit::IsoWeek: {
        // The week starts on Sunday, ISO weeks on Monday.
        const double day = std::floor(wholeSeconds(serial));
        // The days since the week began: a Wednesday goes back 3 days to Sunday, or (3 + 6) % 7 =
        // 2 to the ISO Monday.
        const long back = unitOf(unitText) == Unit::IsoWeek ? (weekday(day) + 6) % 7 : weekday(day);
        return day - double(back);
    }
    }
    return joinDate(p);
}

// Takes the start of the unit from truncateDate and moves on by one unit when the date has reached
// the second half; exactly half rounds up.
double roundDate(double serial, std::string_view unitText)
{
    const Unit unit = unitOf(unitText);
    const DateParts p = splitDate(serial);
    const double start = truncateDate(serial, unitText);
    switch (unit) {
    case Unit::Day: return p.hour >= 12 ? start + 1 : start;
    // 1/24 has no exact binary form, so the sum is brought back to the whole second; the same goes
    // for the minute below.
    case Unit::Hour: return p.minute >= 30 ? wholeSeconds(start + 1.0 / 24) : start;
    case Unit::Minute: return p.second >= 30 ? wholeSeconds(start + 1.0 / 1440) : start;
    case Unit::Week:
    // Half a week is reached at noon of its fourth day: Wednesday for weeks from Sunday, Thursday
    // for ISO weeks.
    case Unit::IsoWeek: return wholeSeconds(serial) - start >= 3.5 ? start + 7 : start;
    // The 16th is the turning point whatever the length of the month. The start is always a first
    // of the month, so addMonths has no day to adjust.
    case Unit::Month: return p.day >= 16 ? addMonths(start, 1) : start;
    case Unit::Quarter: {
        const int inQuarter = (p.month - 1) % 3; // 0, 1, 2
        // A quarter turns on the 16th of its second month: 16 May gives 1 July, 15 May gives 1
        // April.
        return inQuarter == 2 || (inQuarter == 1 && p.day >= 16) ? addMonths(start, 3) : start;
    }
    case Unit::Year: return p.month >= 7 ? addMonths(start, 12) : start;
    }
    return start;
}

// The last day of a month maps to the last day of the target month, so 29 February 2024 plus 1 is
// 31 March. Other days are kept, or cut to the length of the target month. A fraction of a month
// is dropped towards zero, and the time of day is kept.
double addMonths(double serial, double months)
{
    DateParts p = splitDate(serial);
    const bool lastDayOfMonth = p.day == daysInMonth(p.year, p.month);
    // Months counted from year 0, so that adding carries into the year: May 2024 is 24292, plus 10
    // is 24302, which is year 2025, month 3.
    const long index = long(p.year) * 12 + (p.month - 1) + long(std::trunc(months));
    // Rounds down for a negative index too, which keeps the month within 1 to 12; the year check
    // then rejects the result.
    p.year = int(index >= 0 ? index / 12 : (index - 11) / 12);
    p.month = int(index - long(p.year) * 12) + 1;
    if (p.year < 1 || p.year > 9999)
        throw FunctionError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    const int last = daysInMonth(p.year, p.month);
    p.day = lastDayOfMonth || p.day > last ? last : p.day;
    return joinDate(p);
}

double nextDay(double serial, std::string_view dayName)
{
    const std::string upperName = upperText(dayName);
    for (int day = 0; day < 7; ++day) {
        // Only the beginning of the name must match, so "SEGUNDA-FEIRA", "SEGUNDA" and "SEG" all
        // find Monday.
        if (upperName.rfind(dayAbbreviations[day], 0) != 0)
            continue;
        // Day numbers count from a Saturday (1899-12-30); 0 is Sunday here.
        const long long whole = (long long)std::floor(serial);
        const int today = int(((whole + 6) % 7 + 7) % 7);
        // Always 1 to 7, so the result lies after the given date: on a Friday, "SEX" gives 7 days
        // and "SÁB" gives 1.
        const int ahead = (day - today + 6) % 7 + 1;
        return serial + ahead;
    }
    throw FunctionError("ORA-01846: not a valid day of the week");
}

double lastDay(double serial)
{
    DateParts p = splitDate(serial);
    p.day = daysInMonth(p.year, p.month);
    return joinDate(p);
}

double monthsBetween(double later, double earlier)
{
    const DateParts a = splitDate(later);
    const DateParts b = splitDate(earlier);
    const double months = double((a.year - b.year) * 12 + (a.month - b.month));
    const bool aLast = a.day == daysInMonth(a.year, a.month);
    const bool bLast = b.day == daysInMonth(b.year, b.month);
    // The same day of the month, or the last day in both, gives a whole number and the times are
    // ignored: 31 March and 28 February 2023 are exactly 1 apart.
    if (a.day == b.day || (aLast && bLast))
        return months;
    const double aSeconds = a.hour * 3600 + a.minute * 60 + a.second;
    const double bSeconds = b.hour * 3600 + b.minute * 60 + b.second;
    const double days = double(a.day - b.day) + (aSeconds - bSeconds) / 86400.0;
    // The rest counts as a share of a 31-day month, whatever the real lengths: from 1 February to
    // 15 March is 1 + 14/31, about 1.4516. The rest may be negative and then reduces the months.
    return decimalValue(months + days / 31.0);
}

double extractField(double serial, std::string_view field)
{
    const DateParts p = splitDate(serial);
    if (field == "YEAR")
        return p.year;
    if (field == "MONTH")
        return p.month;
    if (field == "DAY")
        return p.day;
    throw FunctionError("ORA-30076: invalid extract field for extract source");
}

} // namespace orven::db::sqlite
