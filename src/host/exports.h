// The library's three entry points, as the host program calls them.
#pragma once

#include <cstdint>

extern "C" {
// Attach to the host's open connection and take over its session rows.
void DBSync(std::int32_t ignored1, std::uintptr_t connectionHandle, std::int32_t ignored3);
// Open the EST03 report form: modal when modal != 0.
void Ex_F_REstoqueGeral(std::int32_t ignored, std::uint8_t modal);
// Release the library's objects; nothing may be called after it.
void LibExit();
}
