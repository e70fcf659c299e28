// Event handlers for connect(): a slot that drops the signal's arguments
// and runs the handler inside the application's guard. (app::guarded
// forwards the arguments, so it cannot take a handler without parameters
// on a signal that has some, such as clicked(bool).)
#pragma once

#include "platform/app/application.h"

#include <utility>

namespace orven::reportframe {

template <typename F>
auto guardedSlot(F f)
{
    return [f = std::move(f)]() { app::runGuarded(f); };
}

} // namespace orven::reportframe
