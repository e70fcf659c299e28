// What the tests meet differently on Linux and on Windows, each a named
// condition a test checks before it skips, saying why. The build picks
// test_system_posix.cpp or test_system_windows.cpp.
#pragma once

namespace orven::testsupport {

// A folder whose permissions forbid writing still takes new files from
// this user: root on Linux; on Windows, where access rules are ACLs and a
// folder's read-only flag does not stop writes.
bool folderPermissionsDoNotApply();

// The C run-time understands IANA zone names in TZ ("America/Sao_Paulo"),
// as glibc does; Windows' run-time does not.
bool timeZoneNamesInTz();

// Files carry POSIX permission bits (owner, group, others), which a
// replaced file can keep.
bool posixFilePermissions();

// The system has the devices /dev/full and /dev/shm.
bool hasLinuxDevices();

// Settings are found under XDG_CONFIG_HOME (Linux) rather than APPDATA.
bool settingsUnderXdgConfigHome();

} // namespace orven::testsupport
