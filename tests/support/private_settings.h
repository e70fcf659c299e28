// Test programs keep the user's preferences (saved filters, last printer)
// to themselves: unless the run names a settings file, the program's
// settings point into a folder of its own that goes with it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace test_support {

inline void usePrivateSettings()
{
    static QTemporaryDir folder;
    if (qEnvironmentVariableIsEmpty("ORVEN_SETTINGS") && folder.isValid())
        qputenv("ORVEN_SETTINGS", QFile::encodeName(folder.filePath("orven.ini")));
}

} // namespace test_support
