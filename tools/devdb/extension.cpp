// The development database's routines as the embedded driver's extension:
// every connection the driver opens gets them, with the connection's user,
// its "DEFAULT COMPANY" and the driver's clock, and the dialect adapter
// finds them through the connection's routine catalog.
#include "devdb/routines.h"

#include "platform/db/sqlite/sqlite_driver.h"

namespace orven::devdb {

void installDevelopmentDatabase()
{
    namespace sq = orven::db::sqlite;
    sq::installExtension("orven-devdb", [](sq::Session &session) {
        RoutineContext context;
        context.user = session.user;
        context.defaultCompany = session.params.valueOr("DEFAULT COMPANY", "");
        context.clock = [] { return sq::clockNow(); };
        registerRoutines(session.db, context,
                         [&session](const std::string &qualified, const std::string &name) {
                             session.catalog.add(qualified, name);
                         });
    });
}

} // namespace orven::devdb
