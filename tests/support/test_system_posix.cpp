// The Linux side of test_system.h.
#include "test_system.h"

#include <unistd.h>

namespace orven::testsupport {

bool folderPermissionsDoNotApply() { return ::geteuid() == 0; }
bool timeZoneNamesInTz() { return true; }
bool posixFilePermissions() { return true; }
bool hasLinuxDevices() { return true; }
bool settingsUnderXdgConfigHome() { return true; }

} // namespace orven::testsupport
