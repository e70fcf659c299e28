// ODBC connection strings ("DSN=ORVEN;UID=orven;PWD={a;b}") and the one the
// driver connects with, built from a connection's parameter list:
//
//   DRIVER NAME=ODBC
//   ODBC DSN=NAME                 a data source of the ODBC manager, or
//   ODBC CONNECTION STRING=...    a whole connection string (wins over the DSN)
//   USER NAME=...                 UID when the string has none
//   PASSWORD=...                  PWD when the string has none
//
// The password is never part of a message, and the string with the password
// taken out is the only form that may be shown or stored.
#pragma once

#include "platform/db/parameter_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::odbc {

inline constexpr std::string_view kDsnKey = "ODBC DSN";
inline constexpr std::string_view kConnectionStringKey = "ODBC CONNECTION STRING";

struct Attribute {
    std::string key;
    std::string value;
    size_t begin = 0, end = 0; // where the piece stands in the text, its ';' included
};

// Keys are kept as written; a value in braces may hold ';' ("}}" is a '}').
// An unclosed brace raises DatabaseError (without echoing the string).
std::vector<Attribute> parseConnectionString(std::string_view text);
// "KEY=VALUE", the value in braces where it needs them.
std::string formatAttribute(std::string_view key, std::string_view value);
// The value of key (compared without regard to case), the first one counting.
std::optional<std::string> findAttribute(const std::vector<Attribute> &attributes,
                                         std::string_view key);

// The string without its PWD (for showing or storing it).
std::string withoutPassword(std::string_view text);

// Credentials from the program's settings, used only where the parameters
// and the string give none.
struct Credentials {
    std::string user;
    std::string password;
};

// The string to connect with: the given one as written, with UID and PWD
// added when it has none. Raises DatabaseError when the parameters name
// no data source.
std::string connectionStringFor(const ParameterList &params, const Credentials &fromSettings);

} // namespace orven::db::odbc
