// Day numbers since 1899-12-30 (see day_number.h).
#include "devdb/day_number.h"

#include "platform/db/value.h"

#include <charconv>
#include <cmath>

namespace orven::devdb {

CivilDate civilDate(double day)
{
    const db::CalendarDate c = db::decodeDateTime(std::floor(day));
    return {c.year, c.month, c.day};
}

double dayNumber(int year, int month, int day) { return db::encodeDate(year, month, day); }

std::optional<double> parseIsoDay(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    auto number = [&](size_t at, size_t len, int &out) {
        auto r = std::from_chars(text.data() + at, text.data() + at + len, out);
        return r.ec == std::errc() && r.ptr == text.data() + at + len;
    };
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d))
        return std::nullopt;
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > monthDays[m - 1])
        return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap)
        return std::nullopt;
    return dayNumber(y, m, d);
}

double localToday() { return std::floor(db::localNow()); }

} // namespace orven::devdb
