// The standard beep of rejected keys and refused exits. Tests and silent
// kiosks replace the sound with a handler of their own.
#pragma once

#include <functional>

namespace orven::reportframe {

void beep();

// An empty function restores the platform's beep.
void setBeepHandler(std::function<void()> handler);

} // namespace orven::reportframe
