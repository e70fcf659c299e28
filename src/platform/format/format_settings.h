// The process's format settings and the strict text conversions the
// screens use: the short date format, the decimal and thousands
// separators, and number and date parsing that refuses what it cannot
// read. The system runs with Brazilian settings unless told otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orven::format {

struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    std::string shortDateFormat = "dd/mm/yyyy";
};

FormatSettings &settings(); // process-wide

// Strict conversions; each raises db::ConversionError with the platform's message.
std::int64_t strToInt(std::string_view text); // "'x' is not a valid integer value"
double strToFloat(std::string_view text);     // decimal separator of the settings
double strToDate(std::string_view text);      // short date format, optional hh:nn[:ss]

std::string floatToStr(double value);   // shortest text, settings' separator
std::string dateToStr(double days);     // short date format
std::string dateTimeToStr(double days); // date, and the time when not midnight

} // namespace orven::format
