// The application role's password as the development database keeps it:
// a random salt and a slow salted key derivation of the password
// (PBKDF2-HMAC-SHA256, 100,000 rounds), in ORVEN.ROLE_SECRET.
// The password itself is a setting of whoever creates the database; it is
// never stored, logged or echoed.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace orven::devdb {

// OldSecret: the file keeps the role's secret in a form this version no
// longer accepts (a plain salted hash); the database must be made again.
enum class RoleCheck { Granted, WrongPassword, NoSuchRole, OldSecret };

// Stores (or replaces) the role's salted hash.
void storeRolePassword(sqlite3 *db, std::string_view role, std::string_view password);
// The first 32 bytes of PBKDF2-HMAC-SHA256, in hex.
std::string pbkdf2Sha256Hex(std::string_view password, std::string_view salt, int iterations);

RoleCheck checkRolePassword(sqlite3 *db, std::string_view role, std::string_view password);

} // namespace orven::devdb
