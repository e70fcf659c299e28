// How the dialect adapter reads and shows names: unquoted names compare in
// upper case, quoted ones exactly, and a name it refuses is shown as Oracle
// shows it, each part quoted ("V"."CODIGO").
#pragma once

#include "platform/db/sqlite/sql_ast.h"

#include <string>

namespace orven::db::sqlite {

std::string nameKey(const Name &name);         // upper case unless quoted
std::string joinChain(const NameChain &chain); // A.B.C as written

// ORA-00904: "A"."B": invalid identifier
[[noreturn]] void invalidIdentifier(const NameChain &chain);

} // namespace orven::db::sqlite
