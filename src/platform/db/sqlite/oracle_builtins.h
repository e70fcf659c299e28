// Oracle's built-in functions as SQLite functions (ora_to_number,
// ora_to_char, ora_trunc, ora_substr, ora_concat, ...). One source serves
// two builds: the database library, and the loadable extension that lets
// the sqlite3 shell run translated texts (built with ORVEN_SQLITE_EXTENSION,
// where every SQLite call goes through the extension's routine table).
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace orven::db::sqlite {

struct SessionHooks {
    double (*now)() = nullptr;         // SYSDATE: days since 1899-12-30, local time
    const std::string *user = nullptr; // USER; must outlive the connection
};

// Creates every function of the registry (builtin_registry.h) that is ours.
// Returns an SQLite result code. ora_set_role is a default that refuses
// every role; an extension may replace it.
int addOracleBuiltins(sqlite3 *db, SessionHooks hooks);

// The callbacks, named in the registry's rows.

// numbers and number formats
void toNumberFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void toCharFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void truncFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void roundFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void modFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void floorFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void ceilFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void signFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void powerFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void remainderFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void bitAndFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void nanvlFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void divisorFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void decimalFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
// texts
void lpadFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void rpadFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void substrFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void trimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void ltrimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void rtrimFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void upperFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void lowerFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void initcapFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void instrFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void lengthFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void replaceFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void translateFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void concatFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
// dates and date formats
void toDateFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void addMonthsFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void lastDayFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void nextDayFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void monthsBetweenFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void extractFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void wholeSecondsFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
// session values
void sysdateFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void userFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void setRoleFn(sqlite3_context *ctx, int argc, sqlite3_value **argv);
// aggregates
// ora_sum's running total: whole numbers exactly in 64 bits, others in a
// compensated double sum.
struct DecimalSum {
    long long count = 0;
    long long integer = 0;
    bool exact = true; // every value so far whole, and no overflow
    double sum = 0;
    double compensation = 0;
};
// Adds v to s (sign -1 takes it away); false for text that is not a number.
bool addToSum(DecimalSum &s, sqlite3_value *v, int sign);
// The total as ora_sum gives it: null when nothing was added.
void resultSum(sqlite3_context *ctx, const DecimalSum &s);
void decimalSumAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void decimalSumRemove(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void decimalSumValue(sqlite3_context *ctx);
void singleValueStep(sqlite3_context *ctx, int argc, sqlite3_value **argv);
void singleValueFinal(sqlite3_context *ctx);

} // namespace orven::db::sqlite
