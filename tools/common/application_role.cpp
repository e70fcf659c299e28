// Setting the application role on a tool's connection (see application_role.h).
#include "common/application_role.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/role_password.h"
#include "platform/settings/settings.h"

#include <string>

namespace orven::tools {

void setApplicationRole(db::Connection &connection)
{
    const std::string password = settings::value("database/role_password");
    if (password.empty())
        return;
    db::Database login("ORVEN_ROLE");
    login.attach(connection.handle());
    db::Query q("ORVEN_ROLE");
    q.setSql(db::setRoleStatement("SET ROLE ORVEN_USER IDENTIFIED BY", password));
    q.execute();
}

void setCompany(db::Connection &connection, double company)
{
    db::Database login("ORVEN_COMPANY");
    login.attach(connection.handle());
    db::Query q("ORVEN_COMPANY");
    q.setSql("BEGIN " + std::string(kSetCompanyRoutine) + "(:empresa); END;");
    q.setParam("empresa", db::Value::number(company));
    q.execute();
}

} // namespace orven::tools
