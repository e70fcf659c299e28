// The preferences the library keeps for each database user in the user's
// own settings file (platform/settings userFilePath): the print dialog's
// last printer and output file, and what a screen keeps under its own
// group (EST03's saved filters). The user is the one connected as
// "Data_Base".
#pragma once

#include <QString>

namespace orven::reportframe {

// The user's preferences file; empty when "Data_Base" has no connection.
QString arquivoPreferencias();

// Makes the report engine's print dialog remember the last printer and
// output file in the user's preferences (the library calls it at load).
void lembraImpressoraDoUsuario();

} // namespace orven::reportframe
