// Value conversions and the calendar arithmetic of day numbers.
#include "platform/db/value.h"

#include "platform/db/errors.h"
#include "platform/os/os.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace orven::db {

namespace {

// Days from 1970-01-01 for a civil date (Howard Hinnant's algorithm).
long daysFromCivil(long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, int &y, int &m, int &d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr long kEpochOffset = 25569; // 1970-01-01 as a day number since 1899-12-30

} // namespace

Value Value::integer(std::int64_t v)
{
    Value r;
    r.m_type = ValueType::Integer;
    r.m_data = v;
    return r;
}
Value Value::number(double v)
{
    Value r;
    r.m_type = ValueType::Number;
    r.m_data = v;
    return r;
}
Value Value::text(std::string v)
{
    Value r;
    r.m_type = ValueType::Text;
    r.m_data = std::move(v);
    return r;
}
Value Value::date(double days)
{
    Value r;
    r.m_type = ValueType::Date;
    r.m_data = std::floor(days);
    return r;
}
Value Value::dateTime(double days)
{
    Value r;
    r.m_type = ValueType::DateTime;
    r.m_data = days;
    return r;
}
Value Value::blob(Blob v)
{
    Value r;
    r.m_type = ValueType::Blob;
    r.m_data = std::move(v);
    return r;
}

std::int64_t Value::toInteger() const
{
    switch (m_type) {
    case ValueType::Null: return 0;
    case ValueType::Integer: return std::get<std::int64_t>(m_data);
    case ValueType::Number:
    case ValueType::Date:
    case ValueType::DateTime:
        return static_cast<std::int64_t>(std::llround(std::get<double>(m_data)));
    case ValueType::Text: {
        const std::string &s = std::get<std::string>(m_data);
        char *end = nullptr;
        const long long v = std::strtoll(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0')
            throw ConversionError("'" + s + "' is not a valid integer value");
        return v;
    }
    case ValueType::Blob: break;
    }
    throw ConversionError("a binary value cannot be read as an integer");
}

double Value::toNumber() const
{
    switch (m_type) {
    case ValueType::Null: return 0;
    case ValueType::Integer: return static_cast<double>(std::get<std::int64_t>(m_data));
    case ValueType::Number:
    case ValueType::Date:
    case ValueType::DateTime: return std::get<double>(m_data);
    case ValueType::Text: {
        const std::string &s = std::get<std::string>(m_data);
        char *end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0')
            throw ConversionError("'" + s + "' is not a valid floating point value");
        return v;
    }
    case ValueType::Blob: break;
    }
    throw ConversionError("a binary value cannot be read as a number");
}

double Value::toDateTime() const
{
    if (m_type == ValueType::Text)
        throw ConversionError("'" + std::get<std::string>(m_data) + "' is not a valid date");
    return toNumber();
}

std::string Value::toText() const
{
    switch (m_type) {
    case ValueType::Null: return {};
    case ValueType::Integer: return std::to_string(std::get<std::int64_t>(m_data));
    case ValueType::Number: return decimalText(std::get<double>(m_data));
    case ValueType::Date: return formatDateTime(std::get<double>(m_data), false);
    case ValueType::DateTime: {
        const double v = std::get<double>(m_data);
        return formatDateTime(v, v != std::floor(v));
    }
    case ValueType::Text: return std::get<std::string>(m_data);
    case ValueType::Blob: {
        const Blob &b = std::get<Blob>(m_data);
        return std::string(b.bytes.begin(), b.bytes.end());
    }
    }
    return {};
}

const Blob &Value::toBlob() const
{
    if (m_type != ValueType::Blob)
        throw ConversionError("the value is not binary");
    return std::get<Blob>(m_data);
}

std::string decimalText(double v)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity";
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    // The 15 significant digits and the exponent, then the digits placed
    // around the point by hand: printf's %g would switch to an exponent.
    // to_chars gives printf's %.14e digits, several times faster.
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const char *e = std::strchr(buf, 'e');
    const int exponent = std::atoi(e + 1);
    std::string digits = buf[0] + std::string(static_cast<const char *>(buf) + 2, e);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
               digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return out;
}

double encodeDate(int year, int month, int day)
{
    return static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kEpochOffset);
}

double encodeDateTime(int year, int month, int day, int hour, int minute, double second)
{
    return encodeDate(year, month, day) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

CalendarDate decodeDateTime(double days)
{
    CalendarDate c{};
    // Round to the millisecond first so 0.9999999 of a day does not read as 23:59:59.999.
    const long long ms = std::llround(days * 86400000.0);
    long long dayPart = ms / 86400000;
    long long rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --dayPart;
    }
    civilFromDays(static_cast<long>(dayPart - kEpochOffset), c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600000);
    c.minute = static_cast<int>(rest / 60000 % 60);
    c.second = static_cast<int>(rest / 1000 % 60);
    c.millisecond = static_cast<int>(rest % 1000);
    return c;
}

std::string formatDateTime(double days, bool withTime)
{
    const CalendarDate c = decodeDateTime(days);
    char buf[32];
    if (withTime)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.day, c.month, c.year,
                      c.hour, c.minute, c.second);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
    return buf;
}

double localNow()
{
    const std::time_t t = std::time(nullptr);
    const std::tm local = os::localTime(t);
    return encodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
}

} // namespace orven::db
