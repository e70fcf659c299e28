// Bounded waits for driver calls (see bounded_wait.h).
#include "platform/db/odbc/bounded_wait.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace orven::db::odbc {

namespace {

struct Call {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false;
    std::exception_ptr error;
    std::function<void()> work;
    std::function<void()> leftOver;
};

} // namespace

bool finishesWithin(std::chrono::milliseconds limit, std::function<void()> work,
                    std::function<void()> leftOver)
{
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    call->leftOver = std::move(leftOver);
    std::thread([call] {
        try {
            call->work();
        } catch (...) {
            call->error = std::current_exception();
        }
        bool abandoned = false;
        {
            std::lock_guard lock(call->mutex);
            call->done = true;
            abandoned = call->abandoned;
        }
        call->ended.notify_one();
        if (abandoned) {
            try {
                call->leftOver();
            } catch (...) {
                // Nobody is left to tell.
            }
        }
    }).detach();

    std::unique_lock lock(call->mutex);
    if (!call->ended.wait_for(lock, limit, [&] { return call->done; })) {
        call->abandoned = true;
        return false;
    }
    if (call->error)
        std::rethrow_exception(call->error);
    return true;
}

} // namespace orven::db::odbc
