// Oracle's number functions and number formats as plain C++ (no SQLite):
// reading a text as a number, TO_CHAR of a number with or without a
// format, ROUND and TRUNC to decimal places. The SQLite functions of
// oracle_builtins.cpp are thin wrappers over these, so each rule is tested
// here once.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orven::db::sqlite {

// An Oracle error raised by a built-in function ("ORA-01722: invalid number").
class FunctionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char *invalidNumberText = "ORA-01722: invalid number";

enum class Parsed { Ok, Empty, Invalid };

// Leading and trailing blanks are allowed; "." or "," is the decimal point.
// A whole value that fits 64 bits comes back in integer with isInteger set.
Parsed parseNumber(std::string_view text, int64_t &integer, double &real, bool &isInteger);

// Oracle's TO_CHAR(n): no trailing ".0", no leading zero before the point,
// whole values in full (no exponent) up to 38 digits.
std::string numberText(double value);

// TO_CHAR(n, format): 9 0 . , D G S MI FM X $ B and the "#" overflow
// fill. Throws FunctionError "ORA-01481: invalid number format model".
std::string formatNumber(double value, std::string_view format);

// Half away from zero on the decimal value the number shows, as Oracle's
// NUMBER does (2.675 rounds to 2.68 although the double is 2.67499...).
double roundDecimal(double value, int digits);
double truncDecimal(double value, int digits);

// A double as the decimal it shows to 15 significant digits: 0.1 + 0.2
// becomes 0.3, as Oracle's NUMBER arithmetic gives.
double decimalValue(double value);

// REMAINDER(n2, n1): n2 - n1 * N, N the integer nearest n2 / n1 (the even
// one at .5). Throws "ORA-01476: divisor is equal to zero" for n1 = 0.
double remainderOf(double n2, double n1);

// BITAND(a, b): each argument truncated toward zero, then AND of their
// two's-complement bits. Values beyond 64 bits are refused (ORA-03001).
double bitAnd(double a, double b);

// NANVL(n2, n1): n1 when n2 is not a number (NaN), else n2.
double nanvl(double n2, double n1);

} // namespace orven::db::sqlite
