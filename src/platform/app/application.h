// The library's application object. Qt lets no exception cross its event
// loop, so every handler of a library form runs inside a guard that hands
// what escapes to the application's exception handler (the error dialog,
// once the host has attached); a silent abort ends an action quietly and
// never reaches the handler. It also owns the shared forms of the library.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orven::app {

// Ends an action without a message: a screen that refused an action has
// already shown why.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void silentAbort();

class Application {
public:
    static Application &instance();

    using ExceptionHandler = std::function<void(const std::exception &)>;
    void setExceptionHandler(ExceptionHandler handler);
    bool hasExceptionHandler() const { return static_cast<bool>(m_handler); }

    // Shows an escaped error through the handler; a silent abort is dropped.
    // Without a handler the error is shown in a plain error message box.
    void handleException(std::exception_ptr error) noexcept;

    // Lets Qt handle pending events (what a run does while it pumps messages).
    void processMessages();

private:
    Application() = default;
    ExceptionHandler m_handler;
};

// Runs f, handing whatever escapes to the application's exception handler.
void runGuarded(const std::function<void()> &f) noexcept;

// Wraps a handler for connect(): the result runs it inside runGuarded. A
// handler that takes none of the signal's arguments is called without them.
template <typename F>
auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<F &, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

} // namespace orven::app
