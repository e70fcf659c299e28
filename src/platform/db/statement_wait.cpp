// The statement-wait handler: one per process, on the user interface thread.
#include "platform/db/statement_wait.h"

#include <chrono>

namespace orven::db {

namespace {

std::function<void()> &waitHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

std::function<void()> setStatementWaitHandler(std::function<void()> handler)
{
    std::function<void()> previous = std::move(waitHandler());
    waitHandler() = std::move(handler);
    return previous;
}

void statementWaiting()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    static bool inside = false;
    if (inside || !waitHandler())
        return;
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(50))
        return;
    last = now;
    inside = true;
    struct Leave {
        ~Leave() { inside = false; }
    } leave;
    waitHandler()();
}

} // namespace orven::db
