// The preferences the library keeps for each database user in the user's
// own settings file (platform/settings userFilePath): the print dialog's
// last printer and output file, and what a screen keeps under its own
// group (EST03's saved filters). The user is the one connected as
// "Data_Base".
#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace orven::reportframe {

// The user's preferences file; empty when "Data_Base" has no connection.
QString arquivoPreferencias();

// The preferences file at arquivo, to read and write. A file the INI reader
// cannot read whole (bytes no editor writes, the NUL bytes a crash leaves,
// lines that are neither a group nor a key) is moved aside as
// "<arquivo>.damaged-<yyyyMMdd-hhmmss>", a new one is started with every
// entry that still reads, and the user is told where the old one went.
std::unique_ptr<QSettings> abrePreferencias(const QString &arquivo);

// Writes what was set on the file; one that cannot be written throws,
// naming the file and why.
void gravaPreferencias(QSettings &preferencias);

// Makes the report engine's print dialog remember the last printer and
// output file in the user's preferences (the library calls it at load).
void lembraImpressoraDoUsuario();

} // namespace orven::reportframe
