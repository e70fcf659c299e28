// The Windows side of test_system.h.
#include "test_system.h"

namespace orven::testsupport {

bool folderPermissionsDoNotApply() { return true; }
bool timeZoneNamesInTz() { return false; }
bool posixFilePermissions() { return false; }
bool hasLinuxDevices() { return false; }
bool settingsUnderXdgConfigHome() { return false; }

} // namespace orven::testsupport
