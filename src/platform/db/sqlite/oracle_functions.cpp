// Registers Oracle's built-in functions on a connection of the embedded
// driver, with SYSDATE on the driver's clock and USER from the session.
#include "platform/db/sqlite/oracle_functions.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/oracle_builtins.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <sqlite3.h>

namespace orven::db::sqlite {

void registerOracleFunctions(Session &session)
{
    SessionHooks hooks;
    hooks.now = &clockNow;
    hooks.user = &session.user;
    if (addOracleBuiltins(session.db, hooks) != SQLITE_OK)
        throw DatabaseError(std::string("ORA-00600: internal error code, arguments: [") +
                            sqlite3_errmsg(session.db) + "]");
}

} // namespace orven::db::sqlite
