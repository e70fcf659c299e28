// What differs between the operating systems the product runs on: files,
// the local time, thread stacks, loading a shared library and the settings
// folder. One interface, one file per system (os_posix.cpp on Linux,
// os_windows.cpp on Windows); the build picks the file and the callers never
// see which. Paths are UTF-8 with '/' as the separator on both systems.
//
// File functions work on C run-time descriptors, always in binary mode, and
// report failure as -1 (or an error number) with errno set, as the POSIX
// calls they stand for do; callers turn that into their own exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace orven::os {

// Opens an existing file, device or pipe for writing.
int openForWriting(const std::string &path);
// Creates a file that must not exist yet (errno EEXIST when it does).
int createNewFile(const std::string &path);
// Creates a file from a pattern ending in "XXXXXX", whose Xs it replaces
// with the name it chose.
int createUniqueFile(std::string &pattern);
// A descriptor of the program's standard output.
int duplicateStandardOutput();
// Brings fd's data to the disk: 0, or an error number (EINVAL for a device
// or a pipe, which cannot be synced).
int syncFile(int fd);
// Brings a folder's entries (a rename done in it) to the disk, where the
// system asks for it; failures are ignored.
void syncFolder(const std::string &path);
// Puts the file from in place of the file to in one step, replacing it when
// it exists: 0, or an error number.
int replaceFile(const std::string &from, const std::string &to);
// Gives fd the permissions a new file of the user gets (0666 less the
// umask on Linux; inherited from the folder on Windows).
void giveNewFilePermissions(int fd);
// Gives replacement, which is about to take the place of existing, the
// permissions of existing, or those of a new file when there is none.
void keepPermissions(const std::string &existing, const std::string &replacement);

// The local calendar time of t in the system's time zone.
std::tm localTime(std::time_t t);

// The calling thread's stack: its lowest address and size; size 0 when the
// system does not tell.
struct StackBounds {
    std::uintptr_t lowest = 0;
    std::size_t size = 0;
};
StackBounds currentThreadStack();

// A shared library loaded for the process's life with this object; the
// error names the file and the system's reason.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::string &path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // The address of an exported name, or null when the library lacks it.
    void *symbol(const char *name) const;

private:
    void *m_handle = nullptr;
};

// The file name of the shared library called name on this system:
// "libname.so" on Linux, "name.dll" on Windows.
std::string sharedLibraryFileName(const std::string &name);

// Whether Qt's default platform here needs a display server to start (X11
// or Wayland on Linux); Windows' own platform always has the desktop, and
// draws with the system's fonts, which the offscreen platform there lacks.
bool guiNeedsDisplayServer();

// The folder of the user's settings: $XDG_CONFIG_HOME/orven or
// ~/.config/orven on Linux, %APPDATA%/orven on Windows.
std::string settingsFolder();

} // namespace orven::os
