// Oracle's text functions as plain C++ (no SQLite), on UTF-8 texts counted
// in characters: UPPER/LOWER/INITCAP of accented letters, LPAD/RPAD,
// SUBSTR, TRIM/LTRIM/RTRIM, INSTR, REPLACE, TRANSLATE. An empty result
// stands for Oracle's null; the SQLite wrappers return it as NULL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orven::db::sqlite {

// Byte offset of character index (0-based); s.size() when past the end.
size_t byteOffset(std::string_view s, size_t charIndex);
char32_t decodeChar(std::string_view s, size_t &i);
void encodeChar(char32_t cp, std::string &out);

// Case mapping of ASCII, Latin-1 and Latin Extended-A letters.
char32_t toUpperChar(char32_t c);
char32_t toLowerChar(char32_t c);
std::string upperText(std::string_view s);
std::string lowerText(std::string_view s);
std::string initcapText(std::string_view s);

// LPAD/RPAD to `length` characters (text longer than that is cut).
std::string padText(std::string_view text, size_t length, std::string_view padding, bool left);
// SUBSTR with Oracle's start (0 means 1, negative counts from the end).
std::string_view substrText(std::string_view text, double start, std::optional<double> length);
std::string_view trimText(std::string_view text, std::string_view set, bool leading, bool trailing);
// INSTR: 1-based character position, 0 when not found. Throws FunctionError
// (ORA-01428) for an occurrence below 1.
long instrText(std::string_view text, std::string_view needle, long position, long occurrence);
std::string replaceText(std::string_view text, std::string_view from, std::string_view to);
// TRANSLATE: each character of `from` becomes the one at its place in
// `to`, or goes when `to` is shorter.
std::string translateText(std::string_view text, std::string_view from, std::string_view to);

} // namespace orven::db::sqlite
