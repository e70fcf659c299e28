// Oracle's built-in functions as SQLite functions (ora_to_number,
// ora_to_char, ora_trunc, ora_substr, ora_concat, ...). One source serves
// two builds: the database library, and the loadable extension that lets
// the sqlite3 shell run translated texts (built with ORVEN_SQLITE_EXTENSION,
// where every SQLite call goes through the extension's routine table).
#pragma once

#include <string>

struct sqlite3;

namespace orven::db::sqlite {

struct SessionHooks {
    double (*now)() = nullptr;            // SYSDATE: days since 1899-12-30, local time
    const std::string *user = nullptr;    // USER; must outlive the connection
};

// Returns an SQLite result code. Registers ora_set_role with a default that
// refuses every role; an extension may replace it.
int addOracleBuiltins(sqlite3 *db, SessionHooks hooks);

} // namespace orven::db::sqlite
