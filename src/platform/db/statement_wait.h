// Waiting for a long statement on the user interface thread. A driver
// calls statementWaiting() every so often while a statement runs (the
// embedded engine from its progress handler); the program may install a
// handler that keeps a screen alive meanwhile (a progress window with a
// cancel button, which interrupts the connection). The handler must not
// touch the database: the running statement still owns the connection.
#pragma once

#include <functional>

namespace orven::db {

// Installs the handler (an empty one removes it) and returns the previous.
std::function<void()> setStatementWaitHandler(std::function<void()> handler);

// Called by drivers while a statement runs; calls the handler at most
// every 50 ms and never from inside itself.
void statementWaiting();

// Oracle's code for a statement the user cancelled ("ORA-01013: user
// requested cancel of current operation"); both drivers report it so.
inline constexpr int kCancelledCode = 1013;

} // namespace orven::db
