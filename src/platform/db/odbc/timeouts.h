// How long the ODBC driver waits for the server, from the settings (whole
// seconds; 0 waits without a limit):
//
//   database/login_timeout   the login (default 20)
//   database/query_timeout   each statement, its rows included (default none)
//
// Both go to the ODBC driver as its login and query timeout attributes; the
// layer also stops waiting by itself a little later (bounded_wait.h), for
// drivers that leave the timeout to a server that no longer answers.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orven::db::odbc {

inline constexpr std::string_view kLoginTimeoutKey = "database/login_timeout";
inline constexpr std::string_view kQueryTimeoutKey = "database/query_timeout";
inline constexpr int kDefaultLoginTimeout = 20;

struct Timeouts {
    int loginSeconds = kDefaultLoginTimeout;
    int querySeconds = 0;
};

// Raises DatabaseError for a value that is not a whole number of seconds.
Timeouts timeoutsFromSettings();

// How long past the driver's own limit the layer waits before it gives the
// call up: the driver's timeout, when it works, ends the call more cleanly.
inline constexpr std::chrono::milliseconds kGrace{1500};
std::chrono::milliseconds layerLimit(int seconds);

// "the server did not answer the login within the login timeout of 2 s
// (setting database/login_timeout)"; "the statement did not end within the
// query timeout of ...".
std::string loginTimeoutMessage(int seconds);
std::string queryTimeoutMessage(int seconds);

} // namespace orven::db::odbc
