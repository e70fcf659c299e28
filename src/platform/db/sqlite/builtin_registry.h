// The one list of the built-in functions of translated texts: one row per
// function with its Oracle name, the SQLite function the dialect adapter
// emits for it, its argument counts, its kind (scalar, aggregate, window),
// the type of its result and, for the ora_* functions that are ours, the
// SQLite callbacks. The translator checks and renames calls by it, the
// typing reads result types from it, the level checks and the hoisting ask
// it which calls are aggregates, and the registration creates the ora_*
// functions from it, so none of them keeps a list of names of its own.
#pragma once

#include <span>
#include <string_view>

struct sqlite3_context;
struct sqlite3_value;

namespace orven::db::sqlite {

enum class Kind { Scalar, Aggregate, Window };

// What a call returns, as the typing of expressions (typing.h) sees it.
enum class Result {
    Number,
    Text,
    Date,
    FirstKnown,    // the type of its first argument whose type is known (COALESCE, MIN)
    FirstArgument, // the type of its first argument (NULLIF)
    DateOrNumber,  // TRUNC and ROUND: a date for a date unit, or for a date alone
};

enum class Purity {
    Deterministic,  // the same arguments give the same result
    ReadsSession,   // SYSDATE, USER: read once per statement (hoisting.h)
    ChangesSession, // SET ROLE: only from a statement's own text, never from a view
};

using ScalarCallback = void (*)(sqlite3_context *, int, sqlite3_value **);
using FinalCallback = void (*)(sqlite3_context *);

// All null for SQLite's own functions.
struct Callbacks {
    ScalarCallback scalar = nullptr;  // a scalar function, or an aggregate's step
    FinalCallback final = nullptr;    // aggregates
    FinalCallback value = nullptr;    // aggregates that also serve as window functions
    ScalarCallback inverse = nullptr; // likewise
};

struct Builtin {
    std::string_view oracleName; // upper case; empty for helpers only the adapter emits
    std::string_view sqliteName; // as printed: ora_* are ours, the others SQLite's own
    int minArgs;
    int maxArgs; // -1: any number
    Kind kind;
    Result result;
    Purity purity;
    Callbacks callbacks;
};

std::span<const Builtin> builtinFunctions();

// By Oracle name (upper case); null when Oracle has no such built-in here.
const Builtin *findBuiltin(std::string_view upperOracleName);

// By the name a rewritten call prints (Expr::text): null for routines, CAST
// and functions the adapter passes through as written.
const Builtin *emittedBuiltin(std::string_view sqliteName);

} // namespace orven::db::sqlite
