// What an ODBC call's diagnostic records mean to the layer: the text a
// DatabaseError carries (the server's own "ORA-nnnnn: ..." where there is
// one, without the "[vendor][component]" prefixes), its code, and whether
// the connection is gone.
#pragma once

#include <string>
#include <vector>

namespace orven::db::odbc {

struct Diagnostic {
    std::string state;   // SQLSTATE, five characters
    int native = 0;      // the driver's own code (Oracle's error number)
    std::string message; // as the manager gives it, prefixes and all
};

struct Failure {
    std::string text;
    int code = 0; // the ORA number, else the first record's native code
    bool connectionLost = false;
    std::string lostState; // the SQLSTATE that told so, when one did
    std::string state;     // the first record's SQLSTATE
};

Failure describeFailure(const std::vector<Diagnostic> &records);

// Oracle's code for a session that is not connected, used when a lost
// connection brings no code of its own.
inline constexpr int kNotConnectedCode = 3114;

} // namespace orven::db::odbc
