// Scanning a query text for its parameters. The scanner is deliberately the
// same for every driver: what is a parameter is a property of the text.
#include "platform/db/parameters.h"

#include <cctype>

namespace orven::db {

namespace {
bool isNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           (static_cast<unsigned char>(c) & 0x80);
}
bool isNameChar(char c)
{
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '#';
}
} // namespace

size_t endOfQuoted(std::string_view sql, size_t start)
{
    const char quote = sql[start];
    const size_t close = sql.find(quote, start + 1);
    return close == std::string_view::npos ? sql.size() : close + 1;
}

ParsedText parseParameters(std::string_view sql)
{
    ParsedText out;
    out.driverText.reserve(sql.size() + 16);
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            // Copy the quoted text as it is.
            const size_t end = endOfQuoted(sql, i);
            out.driverText.append(sql.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == ':') {
            if (i + 1 < n && sql[i + 1] == ':') {
                out.driverText.push_back(':');
                i += 2;
                continue;
            }
            if (i + 1 < n &&
                (isNameStart(sql[i + 1]) || std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
                size_t j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                const std::string_view name = sql.substr(i + 1, j - i - 1);
                size_t index = 0;
                while (index < out.names.size() && !sameName(out.names[index], name))
                    ++index;
                if (index == out.names.size())
                    out.names.emplace_back(name);
                out.driverText += "?" + std::to_string(index + 1);
                i = j;
                continue;
            }
        }
        out.driverText.push_back(c);
        ++i;
    }
    return out;
}

} // namespace orven::db
