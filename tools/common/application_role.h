// The session set-up every program that reads the ERP does after it
// connects: the application role, whose password is the setting
// "database/role_password" (never part of a program). Without a password
// in the settings nothing is set (a database made without the role).
#pragma once

namespace orven::db {
class Connection;
}

namespace orven::tools {

void setApplicationRole(db::Connection &connection);

} // namespace orven::tools
