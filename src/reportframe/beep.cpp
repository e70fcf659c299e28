// The beep, routed through a replaceable handler.
#include "reportframe/beep.h"

#include <QApplication>

namespace orven::reportframe {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void beep()
{
    if (handler())
        handler()();
    else
        QApplication::beep();
}

void setBeepHandler(std::function<void()> h) { handler() = std::move(h); }

} // namespace orven::reportframe
