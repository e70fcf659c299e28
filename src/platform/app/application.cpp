// The application object and the guard of event handlers.
#include "platform/app/application.h"

#include "platform/ui/message_box.h"

#include <QCoreApplication>

namespace orven::app {

void silentAbort() { throw SilentAbort(); }

Application &Application::instance()
{
    static Application app;
    return app;
}

void Application::setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }

void Application::handleException(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        // Quiet by design.
    } catch (const std::exception &e) {
        try {
            if (m_handler) {
                m_handler(e);
            } else {
                ui::messageDlg(QString::fromStdString(e.what()), ui::MsgKind::Error,
                               {ui::MsgButton::OK});
            }
        } catch (const SilentAbort &) {
        } catch (const std::exception &nested) {
            // The handler itself failed (the translation query lost its
            // connection, say): show the raw text rather than lose it.
            try {
                ui::messageDlg(QString::fromStdString(nested.what()), ui::MsgKind::Error,
                               {ui::MsgButton::OK});
            } catch (...) {
            }
        } catch (...) {
        }
    } catch (...) {
        handleException(std::make_exception_ptr(std::runtime_error("Unknown error")));
    }
}

void Application::processMessages() { QCoreApplication::processEvents(); }

void runGuarded(const std::function<void()> &f) noexcept
{
    try {
        f();
    } catch (...) {
        Application::instance().handleException(std::current_exception());
    }
}

} // namespace orven::app
