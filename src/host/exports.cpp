// The exported entry points and the library's load and unload hooks. The
// entry points catch nothing: a failure goes back to the host.
#include "host/exports.h"

#include "host/library.h"

#include <QApplication>

extern "C" {

void DBSync(std::int32_t, std::uintptr_t connectionHandle, std::int32_t)
{
    orven::host::dbSync(connectionHandle);
}

void Ex_F_REstoqueGeral(std::int32_t, std::uint8_t modal)
{
    orven::host::exFREstoqueGeral(modal != 0);
}

void LibExit() { orven::host::libExit(); }
}

namespace {

// Runs when the host loads the library, after the library's own static objects.
// The library's forms live in the host's application object. A process
// without one (a tool that only inspects the exports) gets no forms, and
// the entry points refuse with a clear error instead of aborting the load.
__attribute__((constructor)) void onLoad()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        orven::host::libraryLoad();
}

__attribute__((destructor)) void onUnload() { orven::host::libraryUnload(); }

} // namespace
