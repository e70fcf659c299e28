// Oracle's text rules as plain functions; see builtins_texts.h.
#include "platform/db/sqlite/builtins_texts.h"

#include "platform/db/sqlite/builtins_numbers.h"
#include "platform/text/text.h"

#include <cmath>
#include <vector>

namespace orven::db::sqlite {

size_t byteOffset(std::string_view s, size_t charIndex)
{
    size_t i = 0;
    while (i < s.size() && charIndex > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --charIndex;
    }
    return i;
}

char32_t decodeChar(std::string_view s, size_t &i)
{
    const unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && i < s.size())
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

void encodeChar(char32_t cp, std::string &out)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char32_t toUpperChar(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0xE0)
        return c;
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 32;
    if (c == 0xFF)
        return 0x178;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t(1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    return c;
}

char32_t toLowerChar(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    return c;
}

namespace {

template <typename Map>
std::string mapCase(std::string_view s, Map map)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += char(map(c));
            ++i;
        } else {
            encodeChar(map(decodeChar(s, i)), out);
        }
    }
    return out;
}

bool inSet(char32_t c, std::string_view set)
{
    for (size_t i = 0; i < set.size();)
        if (decodeChar(set, i) == c)
            return true;
    return false;
}

} // namespace

std::string upperText(std::string_view s) { return mapCase(s, toUpperChar); }
std::string lowerText(std::string_view s) { return mapCase(s, toLowerChar); }

std::string initcapText(std::string_view s)
{
    std::string out;
    bool wordStart = true;
    for (size_t i = 0; i < s.size();) {
        const char32_t c = decodeChar(s, i);
        const bool letter = toUpperChar(c) != toLowerChar(c) || (c >= '0' && c <= '9');
        encodeChar(letter ? (wordStart ? toUpperChar(c) : toLowerChar(c)) : c, out);
        wordStart = !letter;
    }
    return out;
}

std::string padText(std::string_view text, size_t wanted, std::string_view padding, bool left)
{
    const size_t have = text::characterCount(text);
    if (have >= wanted)
        return std::string(text.substr(0, byteOffset(text, wanted)));
    std::string fill;
    const size_t padChars = text::characterCount(padding);
    size_t missing = wanted - have;
    while (missing >= padChars) {
        fill += padding;
        missing -= padChars;
    }
    fill += padding.substr(0, byteOffset(padding, missing));
    return left ? fill + std::string(text) : std::string(text) + fill;
}

std::string_view substrText(std::string_view text, double startValue, std::optional<double> length)
{
    if (length && *length < 1)
        return {};
    const bool ascii = text::characterCount(text) == text.size();
    const long total = long(ascii ? text.size() : text::characterCount(text));
    long start = long(std::trunc(startValue));
    if (start == 0)
        start = 1;
    const long first = start > 0 ? start - 1 : total + start; // 0-based
    if (first < 0 || first >= total)
        return {};
    long count = total - first;
    if (length && *length < double(count))
        count = long(*length);
    if (ascii)
        return text.substr(size_t(first), size_t(count));
    const size_t from = byteOffset(text, size_t(first));
    const size_t to = from + byteOffset(text.substr(from), size_t(count));
    return text.substr(from, to - from);
}

std::string_view trimText(std::string_view text, std::string_view set, bool leading, bool trailing)
{
    size_t begin = 0, end = text.size();
    if (set == " ") {
        if (leading)
            while (begin < end && text[begin] == ' ')
                ++begin;
        if (trailing)
            while (end > begin && text[end - 1] == ' ')
                --end;
        return text.substr(begin, end - begin);
    }
    if (leading) {
        while (begin < end) {
            size_t next = begin;
            if (!inSet(decodeChar(text, next), set))
                break;
            begin = next;
        }
    }
    if (trailing) {
        while (end > begin) {
            size_t charStart = end - 1;
            while (charStart > begin &&
                   (static_cast<unsigned char>(text[charStart]) & 0xC0) == 0x80)
                --charStart;
            size_t probe = charStart;
            if (!inSet(decodeChar(text, probe), set))
                break;
            end = charStart;
        }
    }
    return text.substr(begin, end - begin);
}

long instrText(std::string_view text, std::string_view needle, long pos, long occ)
{
    if (pos == 0)
        return 0;
    if (occ < 1)
        throw FunctionError("ORA-01428: argument '" + std::to_string(occ) + "' is out of range");
    // Character positions (0-based) of every match.
    std::vector<long> matches;
    long charIndex = 0;
    for (size_t b = 0; b < text.size(); ++charIndex) {
        if (text.compare(b, needle.size(), needle) == 0)
            matches.push_back(charIndex);
        ++b;
        while (b < text.size() && (static_cast<unsigned char>(text[b]) & 0xC0) == 0x80)
            ++b;
    }
    const long total = charIndex;
    long seen = 0;
    if (pos > 0) {
        for (long m : matches)
            if (m >= pos - 1 && ++seen == occ)
                return m + 1;
    } else {
        const long lastStart = total + pos; // 0-based start of the search, going backwards
        for (auto it = matches.rbegin(); it != matches.rend(); ++it)
            if (*it <= lastStart && ++seen == occ)
                return *it + 1;
    }
    return 0;
}

std::string replaceText(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(text);
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string_view::npos;
         at = found + from.size()) {
        out += text.substr(at, found - at);
        out += to;
    }
    out += text.substr(at);
    return out;
}

std::string translateText(std::string_view text, std::string_view from, std::string_view to)
{
    std::vector<char32_t> fromChars, toChars;
    for (size_t i = 0; i < from.size();)
        fromChars.push_back(decodeChar(from, i));
    for (size_t i = 0; i < to.size();)
        toChars.push_back(decodeChar(to, i));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t c = decodeChar(text, i);
        size_t at = 0;
        while (at < fromChars.size() && fromChars[at] != c)
            ++at;
        if (at == fromChars.size())
            encodeChar(c, out);
        else if (at < toChars.size())
            encodeChar(toChars[at], out);
    }
    return out;
}

} // namespace orven::db::sqlite
