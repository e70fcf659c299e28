// Files a test writes (pictures, PDFs) go to a folder of this test process
// only, removed when it ends, so runs side by side never share a name.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orven::test {

inline QString scratchPath(const QString &name)
{
    static QTemporaryDir dir; // under the system's temporary folder
    return dir.filePath(name);
}

} // namespace orven::test
