// The application role's password as the development database keeps it:
// a random salt and the SHA-256 of salt and password, in ORVEN.ROLE_SECRET.
// The password itself is a setting of whoever creates the database; it is
// never stored, logged or echoed.
#pragma once

#include <string_view>

struct sqlite3;

namespace orven::devdb {

enum class RoleCheck { Granted, WrongPassword, NoSuchRole };

// Stores (or replaces) the role's salted hash.
void storeRolePassword(sqlite3 *db, std::string_view role, std::string_view password);
RoleCheck checkRolePassword(sqlite3 *db, std::string_view role, std::string_view password);

} // namespace orven::devdb
