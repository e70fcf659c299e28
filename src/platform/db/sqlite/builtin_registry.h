// The one list of Oracle's built-in functions that the embedded engine
// offers: Oracle name, the SQLite function the dialect adapter emits for it,
// argument counts and whether it is deterministic. The translator checks
// calls against it and the function registration creates the ora_*
// functions from it, so the two never disagree.
#pragma once

#include <span>
#include <string_view>

namespace orven::db::sqlite {

struct Builtin {
    std::string_view oracleName;   // upper case; empty for helpers only the adapter emits
    std::string_view sqliteName;   // ora_* are ours; others are SQLite's own
    int minArgs;
    int maxArgs;                   // -1: any number
    bool deterministic;
};

std::span<const Builtin> builtinFunctions();

// By Oracle name (upper case); null when Oracle has no such built-in here.
const Builtin *findBuiltin(std::string_view upperOracleName);

} // namespace orven::db::sqlite
