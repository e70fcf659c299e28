// Oracle's date functions and date formats as plain C++ (no SQLite). A
// date is a day number since 1899-12-30 with the time as fraction, held to
// the whole second as an Oracle DATE is; the session's language is Brazilian
// Portuguese (month and day names, "DD/MM/YYYY"). Errors are FunctionError
// with Oracle's texts.
#pragma once

#include <string>
#include <string_view>

namespace orven::db::sqlite {

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
DateParts splitDate(double serial); // rounds to the second
double joinDate(const DateParts &parts);
// The same instant on the whole second, so that equal dates compare equal.
double wholeSeconds(double serial);

// True when a TO_CHAR format is a date format rather than a number format.
bool isDateFormat(std::string_view format);
std::string formatDate(double serial, std::string_view format);
double parseDate(std::string_view text, std::string_view format, double now);

// TRUNC(d, unit) and ROUND(d, unit); throws ORA-01898 for an unknown unit.
double truncateDate(double serial, std::string_view unit);
double roundDate(double serial, std::string_view unit);
double addMonths(double serial, double months);
double lastDay(double serial);
double monthsBetween(double later, double earlier);
// NEXT_DAY(d, day): the first date after d on the named day of the week
// (the session's name or its abbreviation, in any case; letters after the
// abbreviation are ignored), at d's time. Throws "ORA-01846: not a valid
// day of the week".
double nextDay(double serial, std::string_view dayName);
// EXTRACT(field FROM d) for YEAR, MONTH, DAY, HOUR, MINUTE, SECOND.
double extractField(double serial, std::string_view upperField);

} // namespace orven::db::sqlite
