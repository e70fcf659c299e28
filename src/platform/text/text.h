// Small text helpers that every layer shares: ASCII case, trimming and
// quoting. Case rules are ASCII only and work byte by byte, so UTF-8 text
// passes through them unchanged outside the ASCII letters: names in SQL and
// in settings are ASCII, and an accented letter is never taken for another.
#pragma once

#include <string>
#include <string_view>

namespace orven::text {

inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

inline std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = upperAscii(c);
    return out;
}

// Characters, not bytes, of a UTF-8 text: the bytes that are not
// continuation bytes.
inline size_t characterCount(std::string_view utf8)
{
    size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

// The text without the characters of blanks at its start, its end or both.
inline std::string_view trimmedStart(std::string_view s, std::string_view blanks = " \t")
{
    const size_t first = s.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

inline std::string_view trimmedEnd(std::string_view s, std::string_view blanks = " \t")
{
    const size_t last = s.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

inline std::string_view trimmed(std::string_view s, std::string_view blanks = " \t")
{
    return trimmedEnd(trimmedStart(s, blanks), blanks);
}

// The text between two quote characters, a quote inside it doubled: SQL's
// way for string literals ('it''s') and quoted names ("a""b").
inline std::string quoted(std::string_view s, char quote)
{
    std::string out(1, quote);
    out.reserve(s.size() + 2);
    for (char c : s) {
        if (c == quote)
            out += quote;
        out += c;
    }
    out += quote;
    return out;
}

} // namespace orven::text
