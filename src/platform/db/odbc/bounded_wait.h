// Waiting for a driver call no longer than a time limit. ODBC's login and
// query timeouts are carried out by the driver, and some drivers leave them
// to the server (PostgreSQL's sets the server's statement_timeout), so a
// server that stopped answering (frozen, or a network that drops packets
// without a word) keeps the caller waiting for ever. A call that may meet
// such a server runs on a thread of its own; when the limit passes, the
// caller stops waiting and the call is abandoned to that thread, which
// releases what it used once the driver gives it back. Nothing else may
// touch the handles the call uses after that.
#pragma once

#include <chrono>
#include <functional>

namespace orven::db::odbc {

// Runs work on a thread of its own and waits for it at most limit. True
// when it ended in time (an exception it raised is raised here); false
// when the time ran out: work goes on alone, and when it ends, leftOver
// runs on its thread to release what it was using.
bool finishesWithin(std::chrono::milliseconds limit, std::function<void()> work,
                    std::function<void()> leftOver);

} // namespace orven::db::odbc
