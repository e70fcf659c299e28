// Oracle's number rules as plain functions; see builtins_numbers.h.
#include "platform/db/sqlite/builtins_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orven::db::sqlite {

namespace {

constexpr const char *invalidFormat = "ORA-01481: invalid number format model";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Digits of a non-negative whole double (below 1e40), without exponent.
std::string wholeDigits(double value)
{
    // Ample for a value below 1e40, which has at most 40 digits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

} // namespace

// Copies the number into a buffer with "." as decimal sign and sums up the whole digits on the
// way, so that plain integers keep all their digits instead of passing through a double. Blanks at
// both ends are ignored; Empty means there was nothing else. When isInteger is set, the result is
// in integer, and real may be left untouched.
Parsed parseNumber(std::string_view text, int64_t &integer, double &real, bool &isInteger)
{
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    if (b == e)
        return Parsed::Empty;
    char buffer[64];
    // The buffer takes at most one character for each one read, plus the final null, so 63
    // characters are the limit.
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
    int64_t accumulated = 0;
    bool overflow = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (!point && !exponent) {
                // Leaves room for any next digit, so the sum cannot overflow. The bound is a
                // little strict: the few largest 64-bit values also go through the double below.
                if (accumulated > (INT64_MAX - 9) / 10)
                    overflow = true;
                else
                    accumulated = accumulated * 10 + (c - '0');
            }
            buffer[n++] = c;
        } else if ((c == '.' || c == ',') && !point && !exponent) {
            // A comma counts as a decimal point too: "1,5" is 1.5. A second separator of either
            // kind is refused, so "1.234,5" is Invalid.
            point = true;
            buffer[n++] = '.';
        } else if ((c == 'e' || c == 'E') && digits > 0 && !exponent) {
            exponent = true;
            buffer[n++] = 'e';
            if (i + 1 < e && (text[i + 1] == '+' || text[i + 1] == '-'))
                buffer[n++] = text[++i];
            // An exponent needs at least one character after it and its sign: "1e" and "1e+" are
            // Invalid.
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
    // Whole results such as "5.0" or "1e3" are handed out as integers as well. The bound lies just
    // under 2^63, about 9.22e18, which keeps the conversion defined.
    if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 9.2e18) {
        integer = int64_t(real);
        isInteger = true;
    }
    return Parsed::Ok;
}

// Writes the number as Oracle shows it, without the zero before the point: 0.5 is ".5" and -0.5 is
// "-.5". Infinity is "~". Whole values below 1e38 are written out in full and do not pass through
// the 15-digit format.
std::string numberText(double value)
{
    if (!std::isfinite(value))
        return value != value ? "NaN" : value > 0 ? "~" : "-~";
    if (value == std::trunc(value)) {
        if (std::fabs(value) < 9.2e18)
            return std::to_string(int64_t(value));
        if (std::fabs(value) < 1e38)
            return (value < 0 ? "-" : "") + wholeDigits(std::fabs(value));
    }
    char buffer[80];
    // Fifteen significant digits hide the binary error of a double: 0.1 + 0.2 comes out as .3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find('e') != std::string::npos) {
        if (std::fabs(value) >= 1e38 || std::fabs(value) < 1e-38)
            return text; // Oracle's scientific notation for extreme values
        // The same 15 digits without an exponent: 0.00001234 has exponent -5, so 19 decimals are
        // printed and the trailing zeros then removed.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        std::snprintf(buffer, sizeof buffer, "%.*f", exponent < 14 ? 14 - exponent : 0, value);
        text = buffer;
        // Without a point the zeros at the end are part of the whole number and must stay.
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
        }
    }
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
}

// 10^n by multiplication: exact up to 10^22, the largest power of ten a
// double holds. std::pow need not be exact, and is not on every C run-time
// (Windows'), which turned TRUNC(1234, -2) into 1200.0000000000002.
static double powerOfTen(int n)
{
    double power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// value * 10^digits and its inverse, with only exact powers of ten, so a
// whole result scaled back stays whole.
static double scaleUp(double value, int digits)
{
    return digits >= 0 ? value * powerOfTen(digits) : value / powerOfTen(-digits);
}

static double scaleDown(double value, int digits)
{
    return digits >= 0 ? value / powerOfTen(digits) : value * powerOfTen(-digits);
}

// Rounds half away from zero at the given decimal; negative digits round before the point, so 1250
// with -2 becomes 12.5, 13 and then 1300.
double roundDecimal(double value, int digits)
{
    if (!std::isfinite(value) || (digits >= 0 && value == std::trunc(value)))
        return value;
    char buffer[64];
    // The trip through 15-digit text removes the binary error before rounding: 1.005 * 100 is
    // 100.49999999999999 as a double, but reads back as 100.5 and gives 1.01 rather than 1.
    std::snprintf(buffer, sizeof buffer, "%.15g", scaleUp(value, digits));
    const double scaled = std::strtod(buffer, nullptr);
    return scaleDown(std::round(scaled), digits);
}

double truncDecimal(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    char buffer[64];
    // Same trip as in roundDecimal, or 4.35 * 100 = 434.99999999999994 would be cut to 4.34
    // instead of staying 4.35.
    std::snprintf(buffer, sizeof buffer, "%.15g", scaleUp(value, digits));
    return scaleDown(std::trunc(std::strtod(buffer, nullptr)), digits);
}

// Clears the binary noise from a computed value: 0.1 + 0.2 has digits = 15, is scaled to
// 300000000000000 and comes back as 0.3. Whole values, values from 1e15 up and values below 1e-8
// are returned unchanged.
double decimalValue(double value)
{
    if (!std::isfinite(value) || value == std::trunc(value))
        return value;
    const double magnitude = std::fabs(value);
    if (magnitude < 1e-300 || magnitude >= 1e15)
        return value;
    // Scaled so that 15 significant digits are the whole part, rounded, and
    // back: the double nearest to the 15-digit decimal.
    const int digits = 15 - int(std::floor(std::log10(magnitude))) - 1;
    if (digits > 22) // powers of ten beyond 1e22 are not exact doubles
        return value;
    const double scale = powerOfTen(digits);
    return std::round(value * scale) / scale;
}

namespace {

// A number format taken apart by readPicture. D and G are already stored as "." and "," in digits,
// so the formatting knows only one form of each.
struct NumberPicture {
    bool fillMode = false;
    bool leadingSign = false;   // S first
    bool trailingSign = false;  // S last
    bool trailingMinus = false; // MI last
    bool dollar = false;
    bool blankZero = false; // B
    bool hex = false;
    bool lowerHex = false;
    std::string digits; // 9 0 X . , only
    size_t length = 0;  // characters of the format without FM
};

// Checks the format while reading it, so the formatting functions can rely on these rules: at most
// one point, no comma after it, FM only at the front, a sign only at one end, and at least one
// digit position.
NumberPicture readPicture(std::string_view format)
{
    NumberPicture p;
    size_t i = 0;
    if (format.size() >= 2 && upper(format[0]) == 'F' && upper(format[1]) == 'M') {
        p.fillMode = true;
        i = 2;
    }
    p.length = format.size() - i;
    if (i < format.size() && upper(format[i]) == 'S') {
        p.leadingSign = true;
        ++i;
    }
    bool point = false;
    for (; i < format.size(); ++i) {
        const char c = upper(format[i]);
        const bool last = i + 1 == format.size();
        switch (c) {
        case '9':
        case '0':
            if (p.hex && c == '9')
                throw FunctionError(invalidFormat);
            p.digits += c;
            break;
        case 'X':
            if (point)
                throw FunctionError(invalidFormat);
            p.hex = true;
            p.lowerHex = format[i] == 'x';
            p.digits += 'X';
            break;
        case '.':
        case 'D':
            if (point)
                throw FunctionError(invalidFormat);
            point = true;
            p.digits += '.';
            break;
        case ',':
        case 'G':
            if (point)
                throw FunctionError(invalidFormat);
            p.digits += ',';
            break;
        case '$': p.dollar = true; break;
        case 'B': p.blankZero = true; break;
        case 'S':
            if (!last || p.leadingSign)
                throw FunctionError(invalidFormat);
            p.trailingSign = true;
            break;
        case 'M':
            // MI must be the last two characters; the length test also guards the access to the
            // next character.
            if (i + 2 != format.size() || upper(format[i + 1]) != 'I' || p.leadingSign)
                throw FunctionError(invalidFormat);
            p.trailingMinus = true;
            ++i;
            break;
        default: throw FunctionError(invalidFormat);
        }
    }
    // Tested after the loop because a sign or point may follow the X.
    if (p.hex && (point || p.leadingSign || p.trailingSign || p.trailingMinus ||
                  p.digits.find(',') != std::string::npos))
        throw FunctionError(invalidFormat);
    if (p.digits.find_first_of("90X") == std::string::npos)
        throw FunctionError(invalidFormat);
    return p;
}

std::string formatHex(double value, const NumberPicture &p)
{
    // One more than the digit positions, for the blank where a sign would stand.
    const size_t width = p.digits.size() + 1;
    const double rounded = std::round(value);
    // Negative values have no hexadecimal form here. The upper bound is just below 2^64, about
    // 1.84e19, so that the conversion to uint64_t stays defined.
    if (rounded < 0 || rounded >= 1.8e19)
        return std::string(width, '#');
    // The table is chosen before it is indexed: GCC 12 turns "(c ? a : b)[i]"
    // into "c ? a[i] : b[i]", and under -fsanitize=undefined the saved copy
    // of "v" in i = v % 16 is then set in the first branch only, so the
    // second (upper case) read an uninitialised index.
    const char *digitTable = p.lowerHex ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string hex;
    // Yields the lowest digit first, so each one is put in front: 255 gives "F", then "FF". Zero
    // never enters the loop and gets its digit below.
    for (uint64_t v = uint64_t(rounded); v > 0; v /= 16)
        hex.insert(hex.begin(), digitTable[v % 16]);
    if (hex.empty())
        hex = "0";
    if (hex.size() > p.digits.size())
        return std::string(width, '#');
    const bool zeroFill = p.digits.front() == '0';
    std::string out = std::string(p.digits.size() - hex.size(), zeroFill ? '0' : ' ') + hex;
    return p.fillMode ? out.substr(out.find_first_not_of(' ')) : ' ' + out;
}

} // namespace

// Rounds to the decimals of the picture, then lays the digits right-aligned over its integer
// positions, puts in the sign, adds the decimals and at last applies FM. A number that does not
// fit comes back as a row of "#".
std::string formatNumber(double value, std::string_view format)
{
    const NumberPicture p = readPicture(format);
    if (p.hex)
        return formatHex(value, p);

    const std::string &picture = p.digits;
    const size_t point = picture.find('.');
    const std::string integerPart = picture.substr(0, point);
    const std::string fractionPart =
        point == std::string::npos ? std::string() : picture.substr(point + 1);
    int integerPositions = 0, firstZero = -1, decimals = 0;
    for (char c : integerPart) {
        // From the first "0" position on, zeros are printed even where the number has no digit.
        if (c == '0' && firstZero < 0)
            firstZero = integerPositions;
        if (c == '0' || c == '9')
            ++integerPositions;
    }
    for (char c : fractionPart)
        decimals += c == '0' || c == '9';

    // Rounded before the digits are counted, because rounding can add one: 999.5 under "999"
    // becomes 1000 and gives "####".
    const double rounded = std::fabs(roundDecimal(value, decimals));
    // Without a sign element one more place is kept in front for the minus or a blank.
    const size_t width = p.length + (p.leadingSign || p.trailingSign || p.trailingMinus ? 0 : 1);
    if (!std::isfinite(rounded) || rounded >= 1e38)
        return std::string(width, '#');
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string digits = buffer;
    std::string fraction;
    if (const size_t dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.erase(dot);
    }
    const bool isZero = rounded == 0;
    // A value that rounds to zero loses its minus: -0.4 under "999" prints as 0.
    const bool negative = value < 0 && !isZero;
    if (p.blankZero && isZero)
        return p.fillMode ? std::string() : std::string(width, ' ');
    // A zero before the point takes no position, so 0.5 prints as ".5" under "99.9"; under "90.9"
    // the "0" position brings it back as "0.5".
    if (digits == "0")
        digits.clear();
    if (int(digits.size()) > integerPositions)
        return std::string(width, '#');
    if (digits.empty() && decimals == 0 && firstZero < 0)
        digits.push_back('0'); // zero still shows one digit

    // 1234 under "099,999" has 6 positions and 4 digits, so its digits start at position 2; the
    // leading "0" moves the printing to position 0 and gives "001,234".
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
                // A negative index is a position left of the number's own digits, filled with a
                // zero.
                out += digitIndex >= 0 ? digits[size_t(digitIndex)] : '0';
                printed = true;
            } else {
                out += ' ';
            }
            ++position;
        } else { // ','
            // A comma before the first digit turns into a blank, which keeps the width: 34 under
            // "9,999" has no comma.
            out += printed ? ',' : ' ';
        }
    }
    // The sign (and "$") go just before the first printed character.
    size_t firstPrinted = out.find_first_not_of(' ');
    if (firstPrinted == std::string::npos)
        firstPrinted = out.size(); // only decimals follow
    std::string prefix;
    if (p.leadingSign)
        prefix = negative ? "-" : "+";
    else if (!p.trailingSign && !p.trailingMinus)
        prefix = negative ? "-" : " ";
    if (p.dollar)
        prefix += '$';
    out.insert(firstPrinted, prefix);
    if (point != std::string::npos) {
        out += '.';
        size_t f = 0;
        // The fraction was printed with exactly as many decimals as the picture has positions, so
        // each position finds its digit.
        for (char c : fractionPart)
            out += c == '0' || c == '9' ? fraction[f++] : c;
        if (p.fillMode) { // FM drops trailing zeros of "9" positions
            size_t keep = out.size();
            size_t fractionIndex = fractionPart.size();
            // Stops at a "0" position: 1.5 under "FM990.09" is first 1.50, then "1.5". The point
            // itself stays, so 5 under "FM99.99" is "5.".
            while (fractionIndex > 0 && fractionPart[fractionIndex - 1] == '9' &&
                   out[keep - 1] == '0') {
                --keep;
                --fractionIndex;
            }
            out.erase(keep);
        }
    }
    if (p.trailingSign)
        out += negative ? '-' : '+';
    else if (p.trailingMinus)
        out += negative ? '-' : ' ';
    if (p.fillMode) {
        const size_t first = out.find_first_not_of(' ');
        out.erase(0, first == std::string::npos ? out.size() : first);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    return out;
}

// Subtracts the nearest whole multiple of n1, not the one towards zero, so the result may be
// negative: for 7 and 4 the quotient 1.75 rounds to 2 and the rest is -1.
double remainderOf(double n2, double n1)
{
    if (n1 == 0)
        throw FunctionError("ORA-01476: divisor is equal to zero");
    // The quotient as the decimal it shows, so that 0.5 / 0.1 counts as 5.
    const double quotient = decimalValue(n2 / n1);
    double nearest = std::round(quotient);
    if (std::fabs(quotient - std::trunc(quotient)) == 0.5)
        nearest = 2 * std::round(quotient / 2); // x.5: the even neighbour
    const double rest = decimalValue(n2 - n1 * nearest);
    return rest == 0 ? 0 : rest; // no signed zero for NUMBER
}

double bitAnd(double a, double b)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    const double x = std::trunc(a);
    const double y = std::trunc(b);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // upper limit is excluded because 2^63 itself does not fit an int64_t.
    if (!(x >= -limit && x < limit && y >= -limit && y < limit))
        throw FunctionError("ORA-03001: unimplemented feature: BITAND of values beyond 64 bits");
    return double(int64_t(x) & int64_t(y));
}

double nanvl(double n2, double n1) { return std::isnan(n2) ? n1 : n2; }

} // namespace orven::db::sqlite
