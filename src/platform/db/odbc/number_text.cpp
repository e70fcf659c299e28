// Reading numbers from a driver's text (see number_text.h).
#include "platform/db/odbc/number_text.h"

#include "platform/db/errors.h"
#include "platform/text/text.h"

#include <charconv>
#include <string>

namespace orven::db::odbc {

Value numberFromText(std::string_view text)
{
    using namespace std::string_view_literals;
    std::string s(text::trimmedStart(text::trimmedEnd(text, " \0"sv), " "));
    if (!s.empty() && s[0] == '+')
        s.erase(0, 1);
    if (s.empty())
        throw ConversionError("'' is not a valid number");

    const char *first = s.data();
    const char *last = s.data() + s.size();
    bool whole = true;
    for (size_t i = (s[0] == '-' ? 1 : 0); i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            whole = false;
    if (whole) {
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec == std::errc() && end == last)
            return Value::integer(v);
        // A double would round it without a word.
        throw ConversionError("'" + std::string(text) +
                              "' is a whole number beyond the 64 bits "
                              "the layer holds exactly");
    }
    for (char &c : s)
        if (c == ',')
            c = '.';
    double d = 0;
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || end != last)
        throw ConversionError("'" + std::string(text) + "' is not a valid number");
    return Value::number(d);
}

} // namespace orven::db::odbc
