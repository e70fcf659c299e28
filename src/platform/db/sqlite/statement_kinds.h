// The kinds of statement the dialect adapter takes, told apart by their
// first words (see statement_kinds.cpp).
#pragma once

#include "platform/db/sqlite/oracle_translator.h"

#include <string_view>

namespace orven::db::sqlite {

class Translator;

// The statements for one Oracle statement; translator rewrites its queries
// and expressions.
Translation translateStatement(std::string_view oracleText, Translator &translator);

// ORA-00900: invalid SQL statement
[[noreturn]] void invalidStatement();

} // namespace orven::db::sqlite
