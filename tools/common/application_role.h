// The session set-up every program that reads the ERP does after it
// connects: the application role, whose password is the setting
// "database/role_password" (never part of a program; without one nothing is
// set, a database made without the role), and the current company.
#pragma once

#include <string_view>

namespace orven::db {
class Connection;
}

namespace orven::tools {

void setApplicationRole(db::Connection &connection);

// The host's company when none is asked for (orven-host --company).
inline constexpr int kDefaultCompany = 1;
// The ERP's routine that sets the current company, as the tools name it
// in their messages.
inline constexpr std::string_view kSetCompanyRoutine = "ORVEN.PKG_ORVEN.SET_EMPRESA";
void setCompany(db::Connection &connection, double company);

} // namespace orven::tools
