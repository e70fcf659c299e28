// The production driver: the ERP's Oracle server through the platform's ODBC
// manager (unixODBC on Linux) and Oracle's ODBC driver. The system's texts go
// to the server as written; only the parameter markers change form. Any
// other ODBC driver that speaks the texts' SQL works the same way (the tests
// use SQLite's).
//
// Chosen with "DRIVER NAME=ODBC" in a connection's parameters; the data
// source comes from "ODBC DSN" or "ODBC CONNECTION STRING" (see
// connection_string.h), the password from the parameters or else from the
// setting "database/password".
#pragma once

#include "platform/db/driver.h"

#include <memory>
#include <vector>

namespace orven::db::odbc {

std::unique_ptr<Driver> makeDriver(); // named "ODBC"

// How many prepared statements a connection keeps. Each holds an open
// cursor on an Oracle server, whose OPEN_CURSORS limit is per session.
inline constexpr std::size_t kStatementCacheSize = 40;

// The ODBC handles behind a connection of this driver (SQLHDBC, SQLHSTMT),
// for tests that close it under the driver's feet.
void *nativeConnectionHandle(DriverConnection &connection);
std::vector<void *> nativeStatementHandles(DriverConnection &connection);
// How many prepared statements the connection holds now.
std::size_t cachedStatementCount(DriverConnection &connection);

} // namespace orven::db::odbc
