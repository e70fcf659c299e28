// Entry point of the loadable SQLite extension (orven_oracle_ext) that
// gives the sqlite3 shell the functions of translated texts, so a text can
// be run there for comparison: ".load orven_oracle_ext". SYSDATE is the
// machine's local clock; USER is $ORVEN_USER, or ORVEN.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/db/sqlite/oracle_builtins.h"
#include "platform/db/value.h"
#include "platform/text/text.h"

#include <cstdlib>
#include <string>

namespace {

const std::string &shellUser()
{
    static const std::string user = [] {
        const char *fromEnvironment = std::getenv("ORVEN_USER");
        return orven::text::upperAscii(fromEnvironment && *fromEnvironment ? fromEnvironment
                                                                           : "ORVEN");
    }();
    return user;
}

} // namespace

extern "C" int sqlite3_extension_init(sqlite3 *db, char **errorMessage,
                                      const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    orven::db::sqlite::SessionHooks hooks;
    hooks.now = &orven::db::localNow;
    hooks.user = &shellUser();
    const int rc = orven::db::sqlite::addOracleBuiltins(db, hooks);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("orven_oracle_ext: %s", sqlite3_errmsg(db));
    return rc;
}
