// Numbered markers to positional ones (see markers.h).
#include "platform/db/odbc/markers.h"

#include "platform/db/parameters.h"

#include <cctype>

namespace orven::db::odbc {

namespace {
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
} // namespace

PositionalText positionalMarkers(std::string_view sql)
{
    PositionalText out;
    out.text.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    // Copies a comment from i up to and including its end, dropping the "?" of any "?N".
    auto copyComment = [&](size_t end) {
        for (; i < end; ++i)
            if (!(sql[i] == '?' && i + 1 < end && isDigit(sql[i + 1])))
                out.text.push_back(sql[i]);
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            const size_t end = endOfQuoted(sql, i);
            out.text.append(sql.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t eol = sql.find('\n', i);
            copyComment(eol == std::string_view::npos ? n : eol);
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t close = sql.find("*/", i + 2);
            copyComment(close == std::string_view::npos ? n : close + 2);
            continue;
        }
        if (c == '?' && i + 1 < n && isDigit(sql[i + 1])) {
            size_t j = i + 1;
            size_t number = 0;
            while (j < n && isDigit(sql[j]))
                number = number * 10 + static_cast<size_t>(sql[j++] - '0');
            out.text.push_back('?');
            out.values.push_back(number - 1);
            i = j;
            continue;
        }
        out.text.push_back(c);
        ++i;
    }
    return out;
}

} // namespace orven::db::odbc
