// Oracle's built-in functions as SQLite functions; see oracle_builtins.h.
//
// Each function here only converts SQLite values and calls the plain rule of
// its family (builtins_numbers, builtins_texts, builtins_dates); which
// functions exist, and with how many arguments, comes from builtin_registry,
// whose rows name these callbacks.
//
// Conventions shared by all of them: a date is a REAL day number since
// 1899-12-30 (local time, the day's time as fraction, whole seconds); a text
// result that would be empty is NULL, because Oracle has no empty text;
// numbers turn into text as Oracle's TO_CHAR does (2.0 -> "2", 0.5 -> ".5");
// a whole-number result is returned as an INTEGER so that comparisons,
// GROUP BY and DISTINCT treat 10 and 10.0 alike. They run per row over large
// scans, so the common paths avoid allocations where they can.
#ifdef ORVEN_SQLITE_EXTENSION
#include <sqlite3ext.h>
// Adapts SQLite's C callback interface to the plain Oracle rules and registers the result on a
// connection. A scalar call reads its arguments through numberArg or textArg, runs a rule, under
// guarded where the rule may refuse its input, and hands the answer to resultNumber or resultText.
// Aggregates instead keep their state in memory that SQLite owns between the step and the result.
// addOracleBuiltins must run on a connection before translated statements use these functions; it
// also gives each scalar registration its own copy of the session hooks.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include "platform/db/sqlite/oracle_builtins.h"

#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/builtins_dates.h"
#include "platform/db/sqlite/builtins_numbers.h"
#include "platform/db/sqlite/builtins_texts.h"
#include "platform/db/sqlite/partial_groups.h"
#include "platform/db/value.h"
#include "platform/text/text.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orven::db::sqlite {

namespace {

// ----- results -----------------------------------------------------------

void resultText(sqlite3_context *ctx, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before this returns. Callers pass views into
    // local buffers that die with the callback, so a static lifetime would leave a dangling
    // pointer.
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *ctx, double value)
{
    // Below 2^53 a double holds each whole number exactly, so the cast loses nothing: 10.0 becomes
    // INTEGER 10. Larger or fractional values stay REAL, and the finiteness test keeps infinity
    // and NaN away from a cast that would be undefined.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        sqlite3_result_int64(ctx, sqlite3_int64(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultError(sqlite3_context *ctx, const char *message)
{
    sqlite3_result_error(ctx, message, -1);
}

// Runs a rule of a family; its FunctionError becomes the statement's error.
template <typename Rule>
void guarded(sqlite3_context *ctx, Rule rule)
{
    // A C++ exception must not unwind through SQLite's C frames. Only FunctionError is caught, so
    // a rule that can throw it has to be called through here. SQLite copies the message, which may
    // therefore die with the exception.
    try {
        rule();
    } catch (const FunctionError &e) {
        resultError(ctx, e.what());
    }
}

// ----- arguments ---------------------------------------------------------

// Reads a numeric value the way Oracle converts it: texts are parsed.
// Returns false for text that is not a number; null values are reported
// through isNull.
bool numberValue(sqlite3_value *v, double &out, bool &isNull)
{
    // When isNull comes back true, out has not been written, so callers must test the flag before
    // using the number. An empty text counts as null here too, not as an invalid number.
    isNull = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: isNull = true; return true;
    case SQLITE_INTEGER: out = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        int64_t i = 0;
        bool isInteger = false;
        switch (parseNumber(text ? text : "", i, out, isInteger)) {
        case Parsed::Empty: isNull = true; return true;
        case Parsed::Invalid: return false;
        case Parsed::Ok:
            if (isInteger)
                out = double(i);
            return true;
        }
        return true;
    }
    }
}

// numberValue of a function's argument; text that is not a number sets the error.
bool numberArg(sqlite3_context *ctx, sqlite3_value *v, double &out, bool &isNull)
{
    if (numberValue(v, out, isNull))
        return true;
    resultError(ctx, invalidNumberText);
    return false;
}

// Several numeric arguments; false when one is invalid (error set) or null
// (null result set).
template <size_t N>
bool numberArgs(sqlite3_context *ctx, sqlite3_value **argv, double (&out)[N])
{
    // Arguments are checked from left to right and the first null or invalid one settles the
    // result: a null first argument gives NULL even if the second is not a number. After false the
    // caller must just return, since a result or error is already set.
    for (size_t i = 0; i < N; ++i) {
        bool isNull = false;
        if (!numberArg(ctx, argv[i], out[i], isNull))
            return false;
        if (isNull) {
            sqlite3_result_null(ctx);
            return false;
        }
    }
    return true;
}

// The text of an argument as Oracle would convert it; false for NULL.
bool textArg(sqlite3_value *v, std::string &buffer, std::string_view &out)
{
    // For numbers, out is a view into buffer, so buffer must outlive it and must not be reused
    // while out is needed. For texts, out points into SQLite's own memory and no copy is made. An
    // empty text returns false like NULL, with out left empty.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER:
        buffer = std::to_string(sqlite3_value_int64(v));
        out = buffer;
        return true;
    case SQLITE_FLOAT:
        buffer = numberText(sqlite3_value_double(v));
        out = buffer;
        return true;
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        out = std::string_view(text ? text : "", size_t(sqlite3_value_bytes(v)));
        return !out.empty();
    }
    }
}

bool isTextValue(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_TEXT; }

std::string_view textOf(sqlite3_value *v)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return std::string_view(text ? text : "", size_t(sqlite3_value_bytes(v)));
}

// A text argument that reads as a number is a number of decimal places, not a date unit.
bool isDateUnit(sqlite3_value *v)
{
    if (!isTextValue(v))
        return false;
    int64_t i;
    double d;
    bool isInteger;
    // Only the outcome of the parse matters; the parsed values are dropped. 'MM' is a unit, '2' is
    // a number of places, and an empty text counts as a unit because it parses as Empty, not Ok.
    return parseNumber(textOf(v), i, d, isInteger) != Parsed::Ok;
}

// ----- session hooks -------------------------------------------------------

struct Hooks {
    SessionHooks session;
};

double sessionNow(sqlite3_context *ctx)
{
    const auto *hooks = static_cast<const Hooks *>(sqlite3_user_data(ctx));
    // Without a now hook the machine's local time is used. The user data is the Hooks object
    // attached at registration, which only scalar functions get.
    return hooks && hooks->session.now ? hooks->session.now() : db::localNow();
}

// SQLite calls this when a function is replaced or the connection closes, and also when the
// registration itself fails. addOracleBuiltins must therefore not delete the object after an
// error.
void destroyHooks(void *p) { delete static_cast<Hooks *>(p); }

template <double (*Round)(double)>
void roundingFn(sqlite3_context *ctx, sqlite3_value **argv)
{
    // An INTEGER is already rounded and is returned untouched, because a trip through double would
    // change values beyond 2^53.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    double a[1];
    // The value is cleaned to its decimal first, so binary noise cannot move it across a whole
    // number: (0.1 + 0.7) * 10 is 7.999999999999999 as a double, and FLOOR has to give 8, not 7.
    if (numberArgs(ctx, argv, a))
        resultNumber(ctx, Round(decimalValue(a[0])));
}

double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

template <std::string (*Map)(std::string_view)>
void textMapFn(sqlite3_context *ctx, sqlite3_value **argv)
{
    std::string buffer;
    std::string_view s;
    if (!textArg(argv[0], buffer, s))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, Map(s));
}

void padFn(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    std::string textBuffer, padBuffer;
    std::string_view text, padding = " ";
    double length = 0;
    bool isNull = false;
    if (!textArg(argv[0], textBuffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberArg(ctx, argv[1], length, isNull))
        return;
    // A null length, a null or empty padding and a length below 1 all give NULL. The length test
    // also has to come before the cast to size_t below, which is undefined for negative values; a
    // length of 2.9 pads to 2.
    if (isNull || (argc > 2 && !textArg(argv[2], padBuffer, padding)) || length < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, padText(text, size_t(length), padding, left));
}

void trimSidesFn(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool leading, bool trailing)
{
    std::string buffer, setBuffer;
    std::string_view text, set = " ";
    // A trim set that is given but null or empty makes the whole result NULL; the single space
    // applies only when the argument is absent.
    if (!textArg(argv[0], buffer, text) || (argc > 1 && !textArg(argv[1], setBuffer, set))) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, trimText(text, set, leading, trailing));
}

void addTo(DecimalSum &s, double value)
{
    const double t = s.sum + value;
    // Recovers the low digits that the addition dropped, and the formula is exact only when it
    // starts from the larger operand. Adding 1 to 1e16 leaves the sum at 1e16 and puts 1 in
    // compensation; adding -1e16 then gives sum 0, and sum plus compensation is still 1.
    if (std::fabs(s.sum) >= std::fabs(value))
        s.compensation += (s.sum - t) + value;
    else
        s.compensation += (value - t) + s.sum;
    s.sum = t;
}

void decimalSumStep(sqlite3_context *ctx, sqlite3_value *v, int sign)
{
    // The first call for a group allocates zeroed memory and later calls return the same block. It
    // is null only when memory runs out, and then the row is skipped here. The sign is 1 for a row
    // that enters and -1 for one that leaves a window frame.
    auto *s = static_cast<DecimalSum *>(sqlite3_aggregate_context(ctx, sizeof(DecimalSum)));
    if (s && !addToSum(*s, v, sign))
        resultError(ctx, invalidNumberText);
}

// Lives in zeroed memory from SQLite, so no constructor runs and the zero state must equal these
// defaults. The seen flag is separate from value so that a row holding NULL still counts as a row.
// The value is an owned copy that singleValueFinal frees.
struct SingleValue {
    sqlite3_value *value = nullptr;
    bool seen = false;
};

} // namespace

// ----- numbers and number formats ------------------------------------------

void toNumberFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    // Integers skip the double path on purpose: a 64-bit key beyond 2^53 would otherwise lose its
    // last digits.
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(v)); return;
    case SQLITE_FLOAT: resultNumber(ctx, sqlite3_value_double(v)); return;
    default: break;
    }
    int64_t integer = 0;
    double real = 0;
    bool isInteger = false;
    switch (parseNumber(textOf(v), integer, real, isInteger)) {
    case Parsed::Empty: sqlite3_result_null(ctx); return;
    case Parsed::Invalid: resultError(ctx, invalidNumberText); return;
    case Parsed::Ok:
        if (isInteger)
            sqlite3_result_int64(ctx, integer);
        else
            sqlite3_result_double(ctx, real);
    }
}

void toCharFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        std::string buffer;
        std::string_view text;
        if (textArg(v, buffer, text))
            resultText(ctx, text);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string formatBuffer;
    std::string_view format;
    textArg(argv[1], formatBuffer, format);
    double number = 0;
    bool isNull = false;
    if (!numberArg(ctx, v, number, isNull))
        return;
    if (isNull) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        // Dates are stored as plain numbers, so the value cannot tell which kind it is; the format
        // alone decides between the date and the number rule.
        resultText(ctx, isDateFormat(format) ? formatDate(number, format)
                                             : formatNumber(number, format));
    });
}

void truncFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && argc == 1) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    double value = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], value, isNull))
        return;
    if (isNull || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultNumber(ctx, std::trunc(value));
        return;
    }
    // The second argument chooses the meaning: TRUNC(d, 'MM') cuts a date, while TRUNC(x, 2) and
    // TRUNC(x, '2') cut decimals. This test must precede numberArg, which would refuse 'MM' with
    // ORA-01722.
    if (isDateUnit(argv[1])) {
        guarded(ctx, [&] { resultNumber(ctx, truncateDate(value, textOf(argv[1]))); });
        return;
    }
    double digits = 0;
    // isNull needs no second look: NULL was handled above and an empty text was taken as a date
    // unit.
    if (!numberArg(ctx, argv[1], digits, isNull))
        return;
    resultNumber(ctx, truncDecimal(value, int(std::trunc(digits))));
}

void roundFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && argc == 1) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    double value = 0, digits = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[0], value, isNull))
        return;
    if (isNull || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc > 1) {
        if (isDateUnit(argv[1])) {
            guarded(ctx, [&] { resultNumber(ctx, roundDate(value, textOf(argv[1]))); });
            return;
        }
        if (!numberArg(ctx, argv[1], digits, isNull))
            return;
    }
    // With one argument digits is still 0, so ROUND(x) shares this path. A fractional count is cut
    // toward zero, so 2.9 means 2 places.
    resultNumber(ctx, roundDecimal(value, int(std::trunc(digits))));
}

void modFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
        sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 m = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
        // MOD(m, 0) is m on Oracle, where % would trap. The divisor -1 is answered directly
        // because the smallest 64-bit integer % -1 overflows. Otherwise the result takes the sign
        // of m, as Oracle's does: -7 and 3 give -1.
        sqlite3_result_int64(ctx, n == 0 ? m : n == -1 ? 0 : m % n);
        return;
    }
    double a[2];
    // fmod keeps the binary noise of its input: 5.3 and 1 give 0.2999999999999998, which
    // decimalValue turns into 0.3.
    if (numberArgs(ctx, argv, a))
        resultNumber(ctx, a[1] == 0 ? a[0] : decimalValue(std::fmod(a[0], a[1])));
}

void floorFn(sqlite3_context *ctx, int, sqlite3_value **argv) { roundingFn<floorOf>(ctx, argv); }
void ceilFn(sqlite3_context *ctx, int, sqlite3_value **argv) { roundingFn<ceilOf>(ctx, argv); }

void signFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[1];
    if (numberArgs(ctx, argv, a))
        sqlite3_result_int64(ctx, a[0] > 0 ? 1 : a[0] < 0 ? -1 : 0);
}

void powerFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[2];
    if (numberArgs(ctx, argv, a))
        resultNumber(ctx, std::pow(a[0], a[1]));
}

void remainderFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[2];
    if (numberArgs(ctx, argv, a))
        guarded(ctx, [&] { resultNumber(ctx, remainderOf(a[0], a[1])); });
}

void bitAndFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[2];
    if (numberArgs(ctx, argv, a))
        guarded(ctx, [&] { resultNumber(ctx, bitAnd(a[0], a[1])); });
}

void nanvlFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[2];
    if (numberArgs(ctx, argv, a))
        resultNumber(ctx, nanvl(a[0], a[1]));
}

// The divisor of "/": Oracle refuses to divide by zero.
void divisorFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER ? sqlite3_value_int64(v) == 0
                               : type == SQLITE_FLOAT && sqlite3_value_double(v) == 0) {
        resultError(ctx, "ORA-01476: divisor is equal to zero");
        return;
    }
    // NULL passes through unchanged, so dividing by it gives NULL rather than an error. Only texts
    // are left to parse, and a text such as '0' has to meet the same zero test after parsing.
    if (type != SQLITE_TEXT) {
        sqlite3_result_value(ctx, v);
        return;
    }
    double a[1];
    if (!numberArgs(ctx, argv, a))
        return;
    if (a[0] == 0)
        resultError(ctx, "ORA-01476: divisor is equal to zero");
    else
        resultNumber(ctx, a[0]);
}

// A computed number as the decimal Oracle's NUMBER would hold: doubles
// rounded to 15 significant digits (0.1 + 0.2 is 0.3).
void decimalFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    // Only REAL values can carry binary rounding noise; integers, texts and NULL go back as they
    // came.
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        resultNumber(ctx, decimalValue(sqlite3_value_double(v)));
    else
        sqlite3_result_value(ctx, v);
}

// A computed date on the whole second (date + 1/24 and the like).
void wholeSecondsFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        resultNumber(ctx, wholeSeconds(sqlite3_value_double(v)));
    else
        sqlite3_result_value(ctx, v);
}

// ----- texts -------------------------------------------------------------

void upperFn(sqlite3_context *ctx, int, sqlite3_value **argv) { textMapFn<upperText>(ctx, argv); }
void lowerFn(sqlite3_context *ctx, int, sqlite3_value **argv) { textMapFn<lowerText>(ctx, argv); }
void initcapFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    textMapFn<initcapText>(ctx, argv);
}
void lpadFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { padFn(ctx, argc, argv, true); }
void rpadFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { padFn(ctx, argc, argv, false); }

void substrFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string buffer;
    std::string_view text;
    if (!textArg(argv[0], buffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    double start = 0, length = 0;
    bool isNull = false;
    if (!numberArg(ctx, argv[1], start, isNull))
        return;
    if (isNull) {
        sqlite3_result_null(ctx);
        return;
    }
    // Keeps an absent length apart from a given one: without a third argument the optional stays
    // empty, while a NULL length makes the whole result NULL.
    std::optional<double> limit;
    if (argc > 2) {
        if (!numberArg(ctx, argv[2], length, isNull))
            return;
        if (isNull) {
            sqlite3_result_null(ctx);
            return;
        }
        limit = length;
    }
    resultText(ctx, substrText(text, start, limit));
}

void trimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    trimSidesFn(ctx, argc, argv, true, true);
}
void ltrimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    trimSidesFn(ctx, argc, argv, true, false);
}
void rtrimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    trimSidesFn(ctx, argc, argv, false, true);
}

void instrFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string textBuffer, needleBuffer;
    std::string_view text, needle;
    if (!textArg(argv[0], textBuffer, text) || !textArg(argv[1], needleBuffer, needle)) {
        sqlite3_result_null(ctx);
        return;
    }
    double position = 1, occurrence = 1;
    bool isNull = false;
    // Two failures meet here. For invalid text numberArg has already set the error and isNull is
    // false, so nothing may overwrite it; for a null argument the NULL result is still to be set.
    if (argc > 2 && (!numberArg(ctx, argv[2], position, isNull) || isNull)) {
        if (isNull)
            sqlite3_result_null(ctx);
        return;
    }
    if (argc > 3 && (!numberArg(ctx, argv[3], occurrence, isNull) || isNull)) {
        if (isNull)
            sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        sqlite3_result_int64(
            ctx, instrText(text, needle, long(std::trunc(position)), long(std::trunc(occurrence))));
    });
}

void lengthFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string buffer;
    std::string_view text;
    // An empty text takes this branch too, so LENGTH gives NULL for it and not 0.
    if (!textArg(argv[0], buffer, text))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, sqlite3_int64(text::characterCount(text)));
}

void replaceFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string textBuffer, fromBuffer, toBuffer;
    std::string_view text, from, to;
    if (!textArg(argv[0], textBuffer, text)) {
        sqlite3_result_null(ctx);
        return;
    }
    // With nothing to search for, the text comes back unchanged instead of NULL.
    if (!textArg(argv[1], fromBuffer, from)) {
        resultText(ctx, text);
        return;
    }
    // An absent, null or empty replacement leaves the view empty, so textArg's answer can be
    // ignored and the matches are replaced with nothing.
    if (argc > 2)
        textArg(argv[2], toBuffer, to);
    resultText(ctx, replaceText(text, from, to));
}

void translateFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string textBuffer, fromBuffer, toBuffer;
    std::string_view text, from, to;
    if (!textArg(argv[0], textBuffer, text) || !textArg(argv[1], fromBuffer, from) ||
        !textArg(argv[2], toBuffer, to)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, translateText(text, from, to));
}

// Oracle's "||": a null part counts as empty; null only when all are.
void concatFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT &&
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    std::string out;
    std::string buffer;
    // Parts that are null add nothing, and numbers are appended in their text form: 'A', NULL and
    // 5 give 'A5'. One buffer serves all parts because each is copied into out before the next is
    // read.
    for (int i = 0; i < argc; ++i) {
        std::string_view part;
        if (textArg(argv[i], buffer, part))
            out += part;
    }
    resultText(ctx, out);
}

// ----- dates and date formats ----------------------------------------------

void toDateFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    // A numeric argument ignores the format, though a NULL format has already made the result NULL
    // above.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) { // already a day number
        resultNumber(ctx, wholeSeconds(sqlite3_value_double(v)));
        return;
    }
    std::string formatBuffer;
    std::string_view format = "DD/MM/YYYY HH24:MI:SS";
    if (argc > 1)
        textArg(argv[1], formatBuffer, format);
    const std::string_view input = textOf(v);
    if (text::trimmed(input, " ").empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] { resultNumber(ctx, parseDate(input, format, sessionNow(ctx))); });
}

void addMonthsFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[2];
    if (numberArgs(ctx, argv, a))
        guarded(ctx, [&] { resultNumber(ctx, addMonths(a[0], a[1])); });
}

void lastDayFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[1];
    if (numberArgs(ctx, argv, a))
        resultNumber(ctx, lastDay(a[0]));
}

void nextDayFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[1];
    std::string buffer;
    std::string_view day;
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[1]) != SQLITE_TEXT) { // a day number: no documented meaning
        resultError(ctx, "ORA-03001: unimplemented feature: NEXT_DAY with a day number");
        return;
    }
    if (!numberArgs(ctx, argv, a))
        return;
    // Null was excluded above, so this catches only the empty text, which Oracle treats as NULL.
    if (!textArg(argv[1], buffer, day)) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] { resultNumber(ctx, nextDay(a[0], day)); });
}

void monthsBetweenFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[2];
    if (numberArgs(ctx, argv, a))
        resultNumber(ctx, monthsBetween(a[0], a[1]));
}

// ora_extract('YEAR', d)
void extractFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a[1];
    // The field name is argument 0, so numberArgs starts one further on and reads only the date.
    if (numberArgs(ctx, argv + 1, a))
        guarded(ctx, [&] { resultNumber(ctx, extractField(a[0], textOf(argv[0]))); });
}

// ----- session values ----------------------------------------------------

void sysdateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, wholeSeconds(sessionNow(ctx)));
}

void userFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *hooks = static_cast<const Hooks *>(sqlite3_user_data(ctx));
    if (hooks->session.user)
        resultText(ctx, *hooks->session.user);
    else
        sqlite3_result_text(ctx, "ORVEN", -1, SQLITE_STATIC);
}

// The default refuses every role; the password never appears in the message.
void setRoleFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const char *role = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string message = "ORA-01924: role '" + text::upperAscii(role ? role : "") +
                                "' not granted or does not exist";
    // SQLite copies the message, so the local string may end with this call.
    sqlite3_result_error(ctx, message.c_str(), -1);
}

// ora_sum(x): SUM with Oracle's decimal result. Whole numbers add up exactly
// in 64 bits; others in a compensated double sum (Neumaier), rounded at the
// end to the 15 digits it stands for, so a million weights of 3 decimals add
// up to the exact decimal. Text that is not a number raises ORA-01722 as on
// Oracle. Also a window function (SUM ... OVER).
bool addToSum(DecimalSum &s, sqlite3_value *v, int sign)
{
    // Nulls leave count alone, which is how a sum over nothing but nulls ends as NULL instead of
    // 0.
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return true;
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        if (s.exact && __builtin_add_overflow(s.integer, sign * i, &s.integer))
            s.exact = false;
        // The double sum runs beside the integer one for each row, so it already covers the
        // earlier rows if the integer sum has to be given up.
        addTo(s, double(sign * i));
    } else {
        double value = 0;
        bool isNull = false;
        if (!numberValue(v, value, isNull))
            return false;
        if (isNull)
            return true;
        // The limit lies just under the 64-bit maximum of about 9.223e18 and is tested before the
        // cast below, which would be undefined for a larger value.
        if (value != std::trunc(value) || std::fabs(value) >= 9.2e18)
            s.exact = false;
        else if (s.exact &&
                 __builtin_add_overflow(s.integer, sign * sqlite3_int64(value), &s.integer))
            s.exact = false;
        addTo(s, sign * value);
    }
    // Counts the non-null values now in the group or frame. A removed row lowers it again, so a
    // window frame that empties returns to NULL.
    s.count += sign;
    return true;
}

void resultSum(sqlite3_context *ctx, const DecimalSum &s)
{
    if (s.count == 0)
        sqlite3_result_null(ctx);
    else if (s.exact)
        sqlite3_result_int64(ctx, s.integer);
    else
        resultNumber(ctx, decimalValue(s.sum + s.compensation));
}

void decimalSumAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    decimalSumStep(ctx, argv[0], 1);
}
void decimalSumRemove(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    decimalSumStep(ctx, argv[0], -1);
}

void decimalSumValue(sqlite3_context *ctx)
{
    // A size of 0 asks for existing state without allocating, so the pointer is null when no row
    // was stepped. The state is only read, which lets a window function ask for its value after
    // each move of the frame.
    auto *s = static_cast<DecimalSum *>(sqlite3_aggregate_context(ctx, 0));
    if (s)
        resultSum(ctx, *s);
    else
        sqlite3_result_null(ctx);
}

// ora_single_value(x): the one value of a scalar subquery; a second row is
// Oracle's ORA-01427.
void singleValueStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *state = static_cast<SingleValue *>(sqlite3_aggregate_context(ctx, sizeof(SingleValue)));
    if (!state)
        return;
    // Any second row is an error, even one that repeats the first value or holds NULL.
    if (state->seen) {
        resultError(ctx, "ORA-01427: single-row subquery returns more than one row");
        return;
    }
    state->seen = true;
    // Arguments are valid only during this call, so the value must be duplicated to last until the
    // final step.
    state->value = sqlite3_value_dup(argv[0]);
}

void singleValueFinal(sqlite3_context *ctx)
{
    auto *state = static_cast<SingleValue *>(sqlite3_aggregate_context(ctx, 0));
    if (state && state->value) {
        // The result takes its own copy, so the duplicate is freed after it and not before. SQLite
        // runs the final step even when a step raised an error, so the copy is released in that
        // case as well.
        sqlite3_result_value(ctx, state->value);
        sqlite3_value_free(state->value);
    } else {
        sqlite3_result_null(ctx);
    }
}

int addOracleBuiltins(sqlite3 *db, SessionHooks hooks)
{
    for (const Builtin &b : builtinFunctions()) {
        const Callbacks &c = b.callbacks;
        if (!c.scalar)
            continue; // one of SQLite's own
        // Session values are never deterministic (see the translator's hoisting).
        const int flags =
            SQLITE_UTF8 |
            (b.purity == Purity::Deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0) |
            (b.purity == Purity::ChangesSession ? SQLITE_DIRECTONLY : 0);
        const std::string name(b.sqliteName);
        const int low = b.maxArgs < 0 ? -1 : b.minArgs;
        const int high = b.maxArgs < 0 ? -1 : b.maxArgs;
        // Registers one entry per argument count, so SQLite itself refuses a wrong count: limits
        // of 2 and 3 make two entries. A negative maximum gives a single pass with -1, SQLite's
        // mark for any number of arguments.
        for (int n = low; n <= high; ++n) {
            int rc = SQLITE_OK;
            // For aggregates the scalar field holds the step callback. One with a value callback
            // becomes a window function, which also needs the inverse to take rows out of a moving
            // frame.
            if (b.kind == Kind::Scalar)
                rc = sqlite3_create_function_v2(db, name.c_str(), n, flags, new Hooks{hooks},
                                                c.scalar, nullptr, nullptr, destroyHooks);
            else if (c.value)
                rc = sqlite3_create_window_function(db, name.c_str(), n, flags, nullptr, c.scalar,
                                                    c.final, c.value, c.inverse, nullptr);
            else
                rc = sqlite3_create_function_v2(db, name.c_str(), n, flags, nullptr, nullptr,
                                                c.scalar, c.final, nullptr);
            // The first failure ends the setup and its code goes to the caller; functions
            // registered before it stay on the connection.
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    if (const int rc = addPartialGroups(db); rc != SQLITE_OK)
        return rc;
    // Oracle's LIKE tells capitals apart; SQLite's ignores ASCII case by default.
    return sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

} // namespace orven::db::sqlite
