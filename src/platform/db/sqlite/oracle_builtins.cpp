// Oracle's built-in functions for SQLite; see oracle_builtins.h.
//
// Conventions shared by all of them: a date is a REAL day number since
// 1899-12-30 (local time, the day's time as fraction); a text result that
// would be empty is NULL, because Oracle has no empty text; numbers turn into
// text as Oracle's TO_CHAR does (2.0 -> "2", 0.5 -> ".5"); a whole-number
// result is returned as an INTEGER so that comparisons, GROUP BY and
// DISTINCT treat 10 and 10.0 alike. They run per row over large scans, so
// the common paths avoid allocations where they can.
#ifdef ORVEN_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include "platform/db/sqlite/oracle_builtins.h"

#include "platform/db/value.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

namespace {

constexpr const char *invalidNumber = "ORA-01722: invalid number";

// ----- results -----------------------------------------------------------

void resultText(sqlite3_context *ctx, std::string_view text)
{
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *ctx, double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.2e18)
        sqlite3_result_int64(ctx, sqlite3_int64(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultError(sqlite3_context *ctx, const char *message) { sqlite3_result_error(ctx, message, -1); }

// ----- numbers -----------------------------------------------------------

// Oracle's TO_CHAR(n): no trailing ".0", no leading zero before the point.
std::string numberText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(sqlite3_int64(value));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find('e') != std::string::npos)
        return text;
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
}

enum class Parsed { Ok, Empty, Invalid };

// Leading and trailing blanks are allowed; "." or "," is the decimal point.
Parsed parseNumber(std::string_view text, sqlite3_int64 &integer, double &real, bool &isInteger)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' || text[b] == '\r'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\n' || text[e - 1] == '\r'))
        --e;
    if (b == e)
        return Parsed::Empty;
    char buffer[64];
    if (e - b >= sizeof buffer)
        return Parsed::Invalid;
    size_t n = 0, i = b;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        buffer[n++] = text[i++];
    }
    size_t digits = 0;
    bool point = false, exponent = false;
    sqlite3_int64 accumulated = 0;
    bool overflow = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (!point && !exponent) {
                if (accumulated > (INT64_MAX - 9) / 10)
                    overflow = true;
                else
                    accumulated = accumulated * 10 + (c - '0');
            }
            buffer[n++] = c;
        } else if ((c == '.' || c == ',') && !point && !exponent) {
            point = true;
            buffer[n++] = '.';
        } else if ((c == 'e' || c == 'E') && digits > 0 && !exponent) {
            exponent = true;
            buffer[n++] = 'e';
            if (i + 1 < e && (text[i + 1] == '+' || text[i + 1] == '-'))
                buffer[n++] = text[++i];
            if (i + 1 >= e)
                return Parsed::Invalid;
        } else {
            return Parsed::Invalid;
        }
    }
    if (digits == 0)
        return Parsed::Invalid;
    buffer[n] = '\0';
    if (!point && !exponent && !overflow) {
        integer = negative ? -accumulated : accumulated;
        isInteger = true;
        return Parsed::Ok;
    }
    real = std::strtod(buffer, nullptr);
    isInteger = false;
    if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 9.2e18) {
        integer = sqlite3_int64(real);
        isInteger = true;
    }
    return Parsed::Ok;
}

// Reads a numeric argument the way Oracle converts it: texts are parsed.
// Returns false and sets an error for text that is not a number; null
// arguments are reported through isNull.
bool numberArg(sqlite3_context *ctx, sqlite3_value *v, double &out, bool &isNull)
{
    isNull = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        isNull = true;
        return true;
    case SQLITE_INTEGER:
        out = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        sqlite3_int64 i = 0;
        bool isInteger = false;
        switch (parseNumber(text ? text : "", i, out, isInteger)) {
        case Parsed::Empty:
            isNull = true;
            return true;
        case Parsed::Invalid:
            resultError(ctx, invalidNumber);
            return false;
        case Parsed::Ok:
            if (isInteger)
                out = double(i);
            return true;
        }
        return true;
    }
    }
}

// ----- texts -------------------------------------------------------------

// The text of an argument as Oracle would convert it; false for NULL.
bool textArg(sqlite3_value *v, std::string &buffer, std::string_view &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        buffer = std::to_string(sqlite3_value_int64(v));
        out = buffer;
        return true;
    case SQLITE_FLOAT:
        buffer = numberText(sqlite3_value_double(v));
        out = buffer;
        return true;
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        out = std::string_view(text ? text : "", size_t(sqlite3_value_bytes(v)));
        return !out.empty();
    }
    }
}

size_t charLength(std::string_view s)
{
    size_t count = 0;
    for (unsigned char c : s)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Byte offset of character index (0-based); s.size() when past the end.
size_t byteOffset(std::string_view s, size_t charIndex)
{
    size_t i = 0;
    while (i < s.size() && charIndex > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --charIndex;
    }
    return i;
}

char32_t decode(std::string_view s, size_t &i)
{
    const unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && i < s.size())
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

void encode(char32_t cp, std::string &out)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Case mapping of ASCII, Latin-1 and Latin Extended-A letters.
char32_t toUpperChar(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0xE0)
        return c;
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 32;
    if (c == 0xFF)
        return 0x178;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t(1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    return c;
}

char32_t toLowerChar(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    return c;
}

template <typename Map>
void mapCase(sqlite3_context *ctx, sqlite3_value *v, Map map)
{
    std::string buffer;
    std::string_view s;
    if (!textArg(v, buffer, s)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += char(map(c));
            ++i;
        } else {
            encode(map(decode(s, i)), out);
        }
    }
    resultText(ctx, out);
}

// ----- dates -------------------------------------------------------------

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

DateParts splitDate(double serial)
{
    // Oracle's dates hold whole seconds: round the fraction to the second first.
    const double day = std::floor(serial);
    const db::CalendarDate c = db::decodeDateTime(day + std::round((serial - day) * 86400.0) / 86400.0);
    return {c.year, c.month, c.day, c.hour, c.minute, c.second};
}

double joinDate(const DateParts &p)
{
    return db::encodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

constexpr const char *monthNames[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

bool startsWithUpper(std::string_view text, size_t at, std::string_view upperWord)
{
    if (text.size() - at < upperWord.size())
        return false;
    for (size_t i = 0; i < upperWord.size(); ++i) {
        char c = text[at + i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (c != upperWord[i])
            return false;
    }
    return true;
}

// Date format elements understood by TO_CHAR and TO_DATE, longest first.
enum class Element { None, Year4, Year2, RoundYear2, Month, MonthName, Day, Hour24, Hour12, Minute, Second };

Element elementAt(std::string_view format, size_t at, size_t &length)
{
    struct Known {
        const char *text;
        Element element;
    };
    static constexpr Known known[] = {
        {"YYYY", Element::Year4}, {"RRRR", Element::Year4}, {"HH24", Element::Hour24},
        {"HH12", Element::Hour12}, {"MON", Element::MonthName}, {"YY", Element::Year2},
        {"RR", Element::RoundYear2}, {"MM", Element::Month}, {"DD", Element::Day},
        {"HH", Element::Hour12}, {"MI", Element::Minute}, {"SS", Element::Second},
    };
    for (const Known &k : known) {
        if (startsWithUpper(format, at, k.text)) {
            length = std::strlen(k.text);
            return k.element;
        }
    }
    length = 1;
    return Element::None;
}

bool isDateFormat(std::string_view format)
{
    for (size_t i = 0; i < format.size(); ++i) {
        size_t length = 0;
        const Element e = elementAt(format, i, length);
        if (e != Element::None && e != Element::Minute)   // MI is also a number format's sign
            return true;
    }
    return false;
}

std::string formatDate(double serial, std::string_view format)
{
    const DateParts p = splitDate(serial);
    std::string out;
    char buffer[16];
    for (size_t i = 0; i < format.size();) {
        if (startsWithUpper(format, i, "FM")) {
            i += 2;
            continue;
        }
        if (format[i] == '"') {
            const size_t end = format.find('"', i + 1);
            out += format.substr(i + 1, (end == std::string_view::npos ? format.size() : end) - i - 1);
            i = end == std::string_view::npos ? format.size() : end + 1;
            continue;
        }
        size_t length = 0;
        switch (elementAt(format, i, length)) {
        case Element::Year4: std::snprintf(buffer, sizeof buffer, "%04d", p.year); break;
        case Element::Year2:
        case Element::RoundYear2: std::snprintf(buffer, sizeof buffer, "%02d", p.year % 100); break;
        case Element::Month: std::snprintf(buffer, sizeof buffer, "%02d", p.month); break;
        case Element::MonthName: std::snprintf(buffer, sizeof buffer, "%s", monthNames[p.month - 1]); break;
        case Element::Day: std::snprintf(buffer, sizeof buffer, "%02d", p.day); break;
        case Element::Hour24: std::snprintf(buffer, sizeof buffer, "%02d", p.hour); break;
        case Element::Hour12: std::snprintf(buffer, sizeof buffer, "%02d", p.hour % 12 == 0 ? 12 : p.hour % 12); break;
        case Element::Minute: std::snprintf(buffer, sizeof buffer, "%02d", p.minute); break;
        case Element::Second: std::snprintf(buffer, sizeof buffer, "%02d", p.second); break;
        case Element::None: buffer[0] = format[i]; buffer[1] = '\0'; break;
        }
        out += buffer;
        i += length;
    }
    return out;
}

// Parses text by a date format; returns an Oracle error text or nullptr.
const char *parseDate(std::string_view text, std::string_view format, double &serial)
{
    DateParts p;
    p.year = 0;
    p.month = 1;
    p.day = 1;
    bool haveYear = false, haveMonth = false, haveDay = false;
    size_t t = 0;
    auto skipBlanks = [&] {
        while (t < text.size() && text[t] == ' ')
            ++t;
    };
    auto readNumber = [&](int maxDigits, int &value) -> const char * {
        skipBlanks();
        int digits = 0;
        value = 0;
        while (t < text.size() && digits < maxDigits && text[t] >= '0' && text[t] <= '9') {
            value = value * 10 + (text[t++] - '0');
            ++digits;
        }
        return digits == 0 ? "ORA-01858: a non-numeric character was found where a numeric was expected" : nullptr;
    };
    for (size_t f = 0; f < format.size();) {
        if (startsWithUpper(format, f, "FM")) {
            f += 2;
            continue;
        }
        if (t >= text.size())
            break;   // the rest of the picture (e.g. the time) defaults to zero
        size_t length = 0;
        const Element element = elementAt(format, f, length);
        const char *error = nullptr;
        int value = 0;
        switch (element) {
        case Element::Year4: error = readNumber(4, value); p.year = value; haveYear = true; break;
        case Element::Year2: error = readNumber(2, value); p.year = 2000 + value; haveYear = true; break;
        case Element::RoundYear2:
            error = readNumber(4, value);
            p.year = value >= 100 ? value : value < 50 ? 2000 + value : 1900 + value;
            haveYear = true;
            break;
        case Element::Month: error = readNumber(2, value); p.month = value; haveMonth = true; break;
        case Element::MonthName: {
            skipBlanks();
            int found = 0;
            for (int m = 0; m < 12 && !found; ++m)
                if (startsWithUpper(text, t, monthNames[m]))
                    found = m + 1;
            if (!found)
                return "ORA-01843: not a valid month";
            t += 3;
            p.month = found;
            haveMonth = true;
            break;
        }
        case Element::Day: error = readNumber(2, value); p.day = value; haveDay = true; break;
        case Element::Hour24:
        case Element::Hour12: error = readNumber(2, value); p.hour = value; break;
        case Element::Minute: error = readNumber(2, value); p.minute = value; break;
        case Element::Second: error = readNumber(2, value); p.second = value; break;
        case Element::None: {
            const char c = format[f];
            const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (alnum)
                return "ORA-01821: date format not recognized";
            // Oracle lets any punctuation stand for any other.
            if (text[t] == ' ' || !((text[t] >= '0' && text[t] <= '9') || (text[t] >= 'A' && text[t] <= 'Z')
                                    || (text[t] >= 'a' && text[t] <= 'z')))
                ++t;
            break;
        }
        }
        if (error)
            return error;
        f += length;
    }
    skipBlanks();
    if (t < text.size())
        return "ORA-01830: date format picture ends before converting entire input string";
    if (!haveYear || !haveMonth || !haveDay) {
        // Oracle fills a missing year or month from the current date.
        DateParts today = splitDate(db::localNow());
        if (!haveYear)
            p.year = today.year;
        if (!haveMonth)
            p.month = today.month;
    }
    if (p.month < 1 || p.month > 12)
        return "ORA-01843: not a valid month";
    if (p.day < 1 || p.day > daysInMonth(p.year, p.month))
        return "ORA-01847: day of month must be between 1 and last day of month";
    if (p.hour > 23)
        return "ORA-01850: hour must be between 0 and 23";
    if (p.minute > 59)
        return "ORA-01851: minutes must be between 0 and 59";
    if (p.second > 59)
        return "ORA-01852: seconds must be between 0 and 59";
    serial = joinDate(p);
    return nullptr;
}

// ----- number formats (TO_CHAR(n, '09'), 'FM999G990D00', ...) ------------

std::string formatNumber(double value, std::string_view format)
{
    bool fillMode = false;
    bool explicitSign = false;
    std::string picture;
    for (size_t i = 0; i < format.size(); ++i) {
        if (startsWithUpper(format, i, "FM")) {
            fillMode = true;
            ++i;
        } else if (format[i] == 'S' || format[i] == 's') {
            explicitSign = true;
        } else {
            char c = format[i];
            if (c == 'D' || c == 'd')
                c = '.';
            else if (c == 'G' || c == 'g')
                c = ',';
            picture += c;
        }
    }
    const size_t point = picture.find('.');
    const std::string integerPart = picture.substr(0, point);
    const std::string fractionPart = point == std::string::npos ? std::string() : picture.substr(point + 1);
    int integerPositions = 0, firstZero = -1, decimals = 0;
    for (char c : integerPart) {
        if (c == '0' && firstZero < 0)
            firstZero = integerPositions;
        if (c == '0' || c == '9')
            ++integerPositions;
    }
    for (char c : fractionPart)
        decimals += c == '0' || c == '9';

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits = buffer;
    std::string fraction;
    if (const size_t dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.erase(dot);
    }
    const bool negative = value < 0 && (digits != "0" || fraction.find_first_not_of('0') != std::string::npos);
    if (digits == "0")
        digits.clear();
    const int width = int(picture.size()) + 1;
    if (int(digits.size()) > integerPositions)
        return std::string(size_t(width), '#');
    if (digits.empty() && decimals == 0 && firstZero < 0)
        digits.push_back('0');   // zero still shows one digit

    int printFrom = integerPositions - int(digits.size());
    if (firstZero >= 0 && firstZero < printFrom)
        printFrom = firstZero;
    std::string out;
    int position = 0;
    bool printed = false;
    for (char c : integerPart) {
        if (c == '0' || c == '9') {
            const int digitIndex = position - (integerPositions - int(digits.size()));
            if (position >= printFrom) {
                out += digitIndex >= 0 ? digits[size_t(digitIndex)] : '0';
                printed = true;
            } else {
                out += ' ';
            }
            ++position;
        } else if (c == ',') {
            out += printed ? ',' : ' ';
        } else {
            out += c;
        }
    }
    // The sign goes just before the first printed character.
    const size_t firstPrinted = out.find_first_not_of(' ');
    const char sign = negative ? '-' : explicitSign ? '+' : ' ';
    if (firstPrinted == std::string::npos)
        out.insert(out.end(), sign);   // only decimals follow
    else
        out.insert(firstPrinted, 1, sign);
    if (point != std::string::npos) {
        out += '.';
        size_t f = 0;
        for (char c : fractionPart) {
            if (c == '0' || c == '9')
                out += fraction[f++];
            else
                out += c;
        }
        if (fillMode) {   // FM drops trailing zeros of "9" positions
            size_t keep = out.size();
            size_t fractionIndex = fractionPart.size();
            while (fractionIndex > 0 && fractionPart[fractionIndex - 1] == '9' && out[keep - 1] == '0') {
                --keep;
                --fractionIndex;
            }
            out.erase(keep);
        }
    }
    if (fillMode) {
        const size_t first = out.find_first_not_of(' ');
        out.erase(0, first == std::string::npos ? out.size() : first);
    }
    return out;
}

// ----- the SQL functions -------------------------------------------------

void toNumberFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    case SQLITE_FLOAT:
        resultNumber(ctx, sqlite3_value_double(v));
        return;
    default:
        break;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    sqlite3_int64 integer = 0;
    double real = 0;
    bool isInteger = false;
    switch (parseNumber(std::string_view(text ? text : "", size_t(sqlite3_value_bytes(v))), integer, real, isInteger)) {
    case Parsed::Empty:
        sqlite3_result_null(ctx);
        return;
    case Parsed::Invalid:
        resultError(ctx, invalidNumber);
        return;
    case Parsed::Ok:
        if (isInteger)
            sqlite3_result_int64(ctx, integer);
        else
            sqlite3_result_double(ctx, real);
    }
}

void toCharFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        std::string buffer;
        std::string_view text;
        if (textArg(v, buffer, text))
            resultText(ctx, text);
        else
            sqlite3_result_null(ctx);
        return;
    }
    const char *formatText = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    if (!formatText) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view format(formatText, size_t(sqlite3_value_bytes(argv[1])));
    double number = 0;
    bool isNull = false;
    if (!numberArg(ctx, v, number, isNull))
        return;
    if (isNull) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, isDateFormat(format) ? formatDate(number, format) : formatNumber(number, format));
}

void toDateFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {   // already a day number
        sqlite3_result_value(ctx, v);
        return;
    }
    std::string_view format = "DD/MM/YYYY HH24:MI:SS";
    if (argc > 1) {
        const char *f = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        if (!f) {
            sqlite3_result_null(ctx);
            return;
        }
        format = std::string_view(f, size_t(sqlite3_value_bytes(argv[1])));
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const std::string_view input(text ? text : "", size_t(sqlite3_value_bytes(v)));
    if (input.find_first_not_of(' ') == std::string_view::npos) {
        sqlite3_result_null(ctx);
        return;
    }
    double serial = 0;
    if (const char *error = parseDate(input, format, serial))
        resultError(ctx, error);
    else
        resultNumber(ctx, serial);
}

double truncateDate(double serial, std::string_view unit, bool &known)
{
    known = true;
    DateParts p = splitDate(serial);
    auto is = [&](std::string_view u) { return unit.size() == u.size() && startsWithUpper(unit, 0, u); };
    if (is("DD") || is("DDD") || is("J")) {
        p.hour = p.minute = p.second = 0;
    } else if (is("MM") || is("MON") || is("MONTH") || is("RM")) {
        p.day = 1;
        p.hour = p.minute = p.second = 0;
    } else if (is("YYYY") || is("YEAR") || is("YY") || is("Y") || is("RRRR") || is("RR") || is("SYYYY")) {
        p.month = p.day = 1;
        p.hour = p.minute = p.second = 0;
    } else if (is("Q")) {
        p.month = (p.month - 1) / 3 * 3 + 1;
        p.day = 1;
        p.hour = p.minute = p.second = 0;
    } else if (is("HH") || is("HH24") || is("HH12")) {
        p.minute = p.second = 0;
    } else if (is("MI")) {
        p.second = 0;
    } else if (is("D") || is("DY") || is("DAY") || is("IW")) {
        const double day = std::floor(serial);
        // 1899-12-30 was a Saturday: the week starts on Sunday, ISO weeks on Monday.
        const long weekday = (long(day) % 7 + 7 + 6) % 7;   // 0 = Sunday
        const long back = is("IW") ? (weekday + 6) % 7 : weekday;
        return day - double(back);
    } else {
        known = false;
        return serial;
    }
    return joinDate(p);
}

void truncFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && argc == 1) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    double value = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], value, isNull))
        return;
    if (isNull || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultNumber(ctx, std::trunc(value));
        return;
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const char *unit = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        sqlite3_int64 i;
        double d;
        bool isInteger;
        if (parseNumber(unit, i, d, isInteger) != Parsed::Ok) {
            bool known = false;
            const double result = truncateDate(value, unit, known);
            if (!known)
                resultError(ctx, "ORA-01898: too many precision specifiers");
            else
                resultNumber(ctx, result);
            return;
        }
    }
    double digitsValue = 0;
    if (!numberArg(ctx, argv[1], digitsValue, isNull))
        return;
    const double factor = std::pow(10.0, std::trunc(digitsValue));
    resultNumber(ctx, std::trunc(value * factor) / factor);
}

// Half away from zero on the decimal value the number shows, as Oracle's
// NUMBER does (2.675 rounds to 2.68 although the double is 2.67499...).
double roundDecimal(double value, int digits)
{
    const double factor = std::pow(10.0, digits);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value * factor);
    const double scaled = std::strtod(buffer, nullptr);
    return std::round(scaled) / factor;
}

void roundFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && argc == 1) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    double value = 0, digits = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], value, isNull))
        return;
    if (isNull) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc > 1) {
        if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
            const char *unit = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
            sqlite3_int64 i;
            double d;
            bool isInteger;
            if (parseNumber(unit, i, d, isInteger) != Parsed::Ok) {
                if (startsWithUpper(unit, 0, "DD") || startsWithUpper(unit, 0, "J")) {
                    resultNumber(ctx, std::floor(value + 0.5));
                    return;
                }
                bool known = false;
                const double truncated = truncateDate(value, unit, known);
                if (!known)
                    resultError(ctx, "ORA-01898: too many precision specifiers");
                else
                    resultNumber(ctx, truncated);   // rounding up to months/years is not used
                return;
            }
        }
        if (!numberArg(ctx, argv[1], digits, isNull))
            return;
        if (isNull) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    resultNumber(ctx, roundDecimal(value, int(std::trunc(digits))));
}

void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    std::string textBuffer, padBuffer = " ";
    std::string_view text, padding = " ";
    double lengthValue = 0;
    bool isNull = false;
    if (!textArg(argv[0], textBuffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberArg(ctx, argv[1], lengthValue, isNull))
        return;
    if (isNull || (argc > 2 && !textArg(argv[2], padBuffer, padding))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (lengthValue < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    const size_t wanted = size_t(lengthValue);
    const size_t have = charLength(text);
    if (have >= wanted) {
        resultText(ctx, text.substr(0, byteOffset(text, wanted)));
        return;
    }
    std::string fill;
    const size_t padChars = charLength(padding);
    size_t missing = wanted - have;
    while (missing >= padChars) {
        fill += padding;
        missing -= padChars;
    }
    fill += padding.substr(0, byteOffset(padding, missing));
    std::string out;
    out.reserve(text.size() + fill.size());
    if (left) {
        out += fill;
        out += text;
    } else {
        out += text;
        out += fill;
    }
    resultText(ctx, out);
}

void lpadFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { pad(ctx, argc, argv, true); }
void rpadFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { pad(ctx, argc, argv, false); }

void substrFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string buffer;
    std::string_view text;
    double startValue = 0, lengthValue = 0;
    bool isNull = false;
    if (!textArg(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberArg(ctx, argv[1], startValue, isNull))
        return;
    if (isNull) {
        sqlite3_result_null(ctx);
        return;
    }
    bool limited = false;
    if (argc > 2) {
        if (!numberArg(ctx, argv[2], lengthValue, isNull))
            return;
        if (isNull || lengthValue < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        limited = true;
    }
    const bool ascii = charLength(text) == text.size();
    const long total = long(ascii ? text.size() : charLength(text));
    long start = long(std::trunc(startValue));
    if (start == 0)
        start = 1;
    long first = start > 0 ? start - 1 : total + start;   // 0-based
    if (first < 0 || first >= total) {
        sqlite3_result_null(ctx);
        return;
    }
    long count = total - first;
    if (limited && lengthValue < double(count))
        count = long(lengthValue);
    if (ascii) {
        resultText(ctx, text.substr(size_t(first), size_t(count)));
        return;
    }
    const size_t from = byteOffset(text, size_t(first));
    const size_t to = from + byteOffset(text.substr(from), size_t(count));
    resultText(ctx, text.substr(from, to - from));
}

// Characters of the set, decoded, for the trim functions.
bool inSet(char32_t c, std::string_view set)
{
    for (size_t i = 0; i < set.size();)
        if (decode(set, i) == c)
            return true;
    return false;
}

void trimSides(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool leading, bool trailing)
{
    std::string buffer, setBuffer;
    std::string_view text, set = " ";
    if (!textArg(argv[0], buffer, text) || (argc > 1 && !textArg(argv[1], setBuffer, set))) {
        sqlite3_result_null(ctx);
        return;
    }
    size_t begin = 0, end = text.size();
    if (set == " ") {
        if (leading)
            while (begin < end && text[begin] == ' ')
                ++begin;
        if (trailing)
            while (end > begin && text[end - 1] == ' ')
                --end;
    } else {
        if (leading) {
            while (begin < end) {
                size_t next = begin;
                if (!inSet(decode(text, next), set))
                    break;
                begin = next;
            }
        }
        if (trailing) {
            while (end > begin) {
                size_t charStart = end - 1;
                while (charStart > begin && (static_cast<unsigned char>(text[charStart]) & 0xC0) == 0x80)
                    --charStart;
                size_t probe = charStart;
                if (!inSet(decode(text, probe), set))
                    break;
                end = charStart;
            }
        }
    }
    resultText(ctx, text.substr(begin, end - begin));
}

void trimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { trimSides(ctx, argc, argv, true, true); }
void ltrimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { trimSides(ctx, argc, argv, true, false); }
void rtrimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { trimSides(ctx, argc, argv, false, true); }

void upperFn(sqlite3_context *ctx, int, sqlite3_value **argv) { mapCase(ctx, argv[0], toUpperChar); }
void lowerFn(sqlite3_context *ctx, int, sqlite3_value **argv) { mapCase(ctx, argv[0], toLowerChar); }

void initcapFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string buffer;
    std::string_view s;
    if (!textArg(argv[0], buffer, s)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string out;
    bool wordStart = true;
    for (size_t i = 0; i < s.size();) {
        const char32_t c = decode(s, i);
        const bool letter = toUpperChar(c) != toLowerChar(c) || (c >= '0' && c <= '9');
        encode(letter ? (wordStart ? toUpperChar(c) : toLowerChar(c)) : c, out);
        wordStart = !letter;
    }
    resultText(ctx, out);
}

void instrFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string textBuffer, needleBuffer;
    std::string_view text, needle;
    double position = 1, occurrence = 1;
    bool isNull = false;
    if (!textArg(argv[0], textBuffer, text) || !textArg(argv[1], needleBuffer, needle)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc > 2 && (!numberArg(ctx, argv[2], position, isNull) || isNull)) {
        if (isNull)
            sqlite3_result_null(ctx);
        return;
    }
    if (argc > 3 && (!numberArg(ctx, argv[3], occurrence, isNull) || isNull)) {
        if (isNull)
            sqlite3_result_null(ctx);
        return;
    }
    const long pos = long(std::trunc(position));
    const long occ = long(std::trunc(occurrence));
    if (pos == 0) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    if (occ < 1) {
        resultError(ctx, "ORA-01428: argument is out of range");
        return;
    }
    // Character positions (0-based) of every match.
    std::vector<long> matches;
    long charIndex = 0;
    for (size_t b = 0; b < text.size(); ++charIndex) {
        if (text.compare(b, needle.size(), needle) == 0)
            matches.push_back(charIndex);
        ++b;
        while (b < text.size() && (static_cast<unsigned char>(text[b]) & 0xC0) == 0x80)
            ++b;
    }
    const long total = charIndex;
    long found = 0;
    long seen = 0;
    if (pos > 0) {
        for (long m : matches)
            if (m >= pos - 1 && ++seen == occ) {
                found = m + 1;
                break;
            }
    } else {
        const long lastStart = total + pos;   // 0-based start of the search, going backwards
        for (auto it = matches.rbegin(); it != matches.rend(); ++it)
            if (*it <= lastStart && ++seen == occ) {
                found = *it + 1;
                break;
            }
    }
    sqlite3_result_int64(ctx, found);
}

void lengthFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string buffer;
    std::string_view text;
    if (!textArg(argv[0], buffer, text))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, sqlite3_int64(charLength(text)));
}

void modFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 m = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
        sqlite3_result_int64(ctx, n == 0 ? m : n == -1 ? 0 : m % n);
        return;
    }
    double m = 0, n = 0;
    bool nullM = false, nullN = false;
    if (!numberArg(ctx, argv[0], m, nullM) || !numberArg(ctx, argv[1], n, nullN))
        return;
    if (nullM || nullN)
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, n == 0 ? m : std::fmod(m, n));
}

template <double (*Round)(double)>
void roundingFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    double value = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], value, isNull))
        return;
    if (isNull)
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, Round(value));
}

double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

void signFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double value = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], value, isNull))
        return;
    if (isNull)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, value > 0 ? 1 : value < 0 ? -1 : 0);
}

void powerFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double base = 0, exponent = 0;
    bool nullBase = false, nullExponent = false;
    if (!numberArg(ctx, argv[0], base, nullBase) || !numberArg(ctx, argv[1], exponent, nullExponent))
        return;
    if (nullBase || nullExponent)
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, std::pow(base, exponent));
}

void addMonthsFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double serial = 0, months = 0;
    bool nullDate = false, nullMonths = false;
    if (!numberArg(ctx, argv[0], serial, nullDate) || !numberArg(ctx, argv[1], months, nullMonths))
        return;
    if (nullDate || nullMonths) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts p = splitDate(serial);
    const bool lastDay = p.day == daysInMonth(p.year, p.month);
    long index = long(p.year) * 12 + (p.month - 1) + long(std::trunc(months));
    p.year = int(index >= 0 ? index / 12 : (index - 11) / 12);
    p.month = int(index - long(p.year) * 12) + 1;
    const int last = daysInMonth(p.year, p.month);
    p.day = lastDay || p.day > last ? last : p.day;
    resultNumber(ctx, joinDate(p));
}

void lastDayFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double serial = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], serial, isNull))
        return;
    if (isNull) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts p = splitDate(serial);
    p.day = daysInMonth(p.year, p.month);
    resultNumber(ctx, joinDate(p));
}

void replaceFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string textBuffer, fromBuffer, toBuffer;
    std::string_view text, from, to;
    if (!textArg(argv[0], textBuffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!textArg(argv[1], fromBuffer, from)) {
        resultText(ctx, text);
        return;
    }
    if (argc > 2)
        textArg(argv[2], toBuffer, to);
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
        out += text.substr(at, found - at);
        out += to;
    }
    out += text.substr(at);
    resultText(ctx, out);
}

// Oracle's "||": a null part counts as empty; null only when all are.
void concatFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    std::string out;
    std::string buffer;
    for (int i = 0; i < argc; ++i) {
        std::string_view part;
        if (textArg(argv[i], buffer, part))
            out += part;
    }
    resultText(ctx, out);
}

struct Hooks {
    SessionHooks session;
};

void sysdateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *hooks = static_cast<const Hooks *>(sqlite3_user_data(ctx));
    sqlite3_result_double(ctx, hooks->session.now ? hooks->session.now() : db::localNow());
}

void userFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *hooks = static_cast<const Hooks *>(sqlite3_user_data(ctx));
    if (hooks->session.user)
        resultText(ctx, *hooks->session.user);
    else
        sqlite3_result_text(ctx, "ORVEN", -1, SQLITE_STATIC);
}

// The default refuses every role; the password never appears in the message.
void setRoleFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const char *role = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    std::string message = "ORA-01924: role '";
    for (const char *c = role ? role : ""; *c; ++c)
        message += (*c >= 'a' && *c <= 'z') ? char(*c - 32) : *c;
    message += "' not granted or does not exist";
    sqlite3_result_error(ctx, message.c_str(), -1);
}

void destroyHooks(void *p) { delete static_cast<Hooks *>(p); }

} // namespace

int addOracleBuiltins(sqlite3 *db, SessionHooks hooks)
{
    using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
    struct Entry {
        const char *name;
        int minArgs;
        int maxArgs;
        Fn fn;
    };
    static constexpr Entry deterministic[] = {
        {"ora_to_number", 1, 3, toNumberFn},  {"ora_to_char", 1, 3, toCharFn},
        {"ora_to_date", 1, 3, toDateFn},      {"ora_trunc", 1, 2, truncFn},
        {"ora_round", 1, 2, roundFn},         {"ora_lpad", 2, 3, lpadFn},
        {"ora_rpad", 2, 3, rpadFn},           {"ora_substr", 2, 3, substrFn},
        {"ora_trim", 1, 2, trimFn},           {"ora_ltrim", 1, 2, ltrimFn},
        {"ora_rtrim", 1, 2, rtrimFn},         {"ora_upper", 1, 1, upperFn},
        {"ora_lower", 1, 1, lowerFn},         {"ora_initcap", 1, 1, initcapFn},
        {"ora_instr", 2, 4, instrFn},         {"ora_length", 1, 1, lengthFn},
        {"ora_mod", 2, 2, modFn},             {"ora_floor", 1, 1, roundingFn<floorOf>},
        {"ora_ceil", 1, 1, roundingFn<ceilOf>}, {"ora_sign", 1, 1, signFn},
        {"ora_power", 2, 2, powerFn},         {"ora_add_months", 2, 2, addMonthsFn},
        {"ora_last_day", 1, 1, lastDayFn},    {"ora_replace", 2, 3, replaceFn},
    };
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const Entry &e : deterministic) {
        for (int n = e.minArgs; n <= e.maxArgs; ++n) {
            const int rc = sqlite3_create_function_v2(db, e.name, n, flags, nullptr, e.fn, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    int rc = sqlite3_create_function_v2(db, "ora_concat", -1, flags, nullptr, concatFn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;

    // Session values: never deterministic (see the translator's hoisting).
    rc = sqlite3_create_function_v2(db, "ora_sysdate", 0, SQLITE_UTF8, new Hooks{hooks}, sysdateFn, nullptr,
                                    nullptr, destroyHooks);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(db, "ora_user", 0, SQLITE_UTF8, new Hooks{hooks}, userFn, nullptr, nullptr,
                                    destroyHooks);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(db, "ora_set_role", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, setRoleFn,
                                    nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // Oracle's LIKE tells capitals apart; SQLite's ignores ASCII case by default.
    return sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

} // namespace orven::db::sqlite
