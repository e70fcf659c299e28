// Dates of the development database: day numbers since 1899-12-30, the
// time of day as the fraction, in local time (the form the driver reads
// from columns declared DATE and the one SYSDATE yields).
#pragma once

#include <optional>
#include <string_view>

namespace orven::devdb {

double dayNumber(int year, int month, int day);
struct CivilDate {
    int year, month, day;
};
CivilDate civilDate(double dayNumber); // the date part; the fraction is dropped
// "YYYY-MM-DD"; nullopt when the text is not a valid date.
std::optional<double> parseIsoDay(std::string_view text);
// Today's day number by the local clock (midnight, no fraction).
double localToday();

} // namespace orven::devdb
