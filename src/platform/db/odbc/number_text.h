// Numbers come from the ODBC driver as text: Oracle's driver has no 64-bit
// integer C type, and its NUMBER holds 38 digits, more than a double keeps.
// The text is read here without loss where the layer's values can hold it.
#pragma once

#include "platform/db/value.h"

#include <string_view>

namespace orven::db::odbc {

// "42" and "-9007199254740993" become integers (exact up to 64 bits);
// "12.5", "12,5" (a server that writes a decimal comma), ".5" and "1E+40"
// become numbers (15 significant digits). Whole numbers beyond 64 bits,
// which a number would round, and anything else raise ConversionError.
Value numberFromText(std::string_view text);

} // namespace orven::db::odbc
