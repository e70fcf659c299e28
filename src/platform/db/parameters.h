// The parameter rules of a query text: ":NAME" declares a parameter, "::" is
// an escaped colon that the server receives as one ":", and nothing inside
// single, double or back quotes is looked at. Names compare without regard
// to case and a name that occurs several times is one parameter.
#pragma once

#include "platform/db/value.h"
#include "platform/text/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace orven::db {

struct Parameter {
    std::string name; // as first written in the text
    Value value;
    bool bound = false;
};

struct ParsedText {
    std::vector<std::string> names; // unique names in order of first occurrence
    // The text for a driver: each occurrence replaced by "?N" (N is the
    // 1-based index into names) and each "::" by ":".
    std::string driverText;
};

ParsedText parseParameters(std::string_view sql);

// Where the quoted text that opens at start (a single, double or back quote)
// ends: just past its closing quote, or the end of the text. A doubled quote
// reads as a close and a reopen, so it stays inside.
size_t endOfQuoted(std::string_view sql, size_t start);

// Names of parameters, fields, drivers and databases compare without
// regard to ASCII case.
inline bool sameName(std::string_view a, std::string_view b)
{
    return text::equalsIgnoringCase(a, b);
}
using text::upperAscii;

} // namespace orven::db
