// The library's life in the host process: load, the hand-over of the host's
// connection and session (DBSync), opening the report (Ex_F_REstoqueGeral)
// and the release of everything (LibExit). The exported C entry points are
// thin calls into these functions, which tests drive directly.
#pragma once

#include "platform/db/connection.h"

#include <cstdint>
#include <functional>

namespace orven::stock {
class TF_REstoqueGeral;
}

namespace orven::host {

// The library's shared objects, in creation order.
void libraryLoad();
void dbSync(db::ConnectionHandle handle);
void exFREstoqueGeral(bool modal);
void libExit();
// Frees what outlives LibExit (modeless report forms); runs at unload.
void libraryUnload();

// The local clock the server clock is compared with (days since 1899-12-30);
// tests fix it. Null restores the machine's clock.
void setLocalClock(std::function<double()> clock);

// Called with each report form right before it is shown modally; tests
// use it to close the form.
void setBeforeModalShow(std::function<void(stock::TF_REstoqueGeral &)> hook);

stock::TF_REstoqueGeral *currentReportForm(); // F_REstoqueGeral
int activeLanguage();

} // namespace orven::host
