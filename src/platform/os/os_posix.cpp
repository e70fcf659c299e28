// The Linux side of os.h: the POSIX calls themselves.
#include "platform/os/os.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orven::os {

// Wraps the system calls for files, thread stacks, shared libraries and the settings path, keeping
// no state between file calls. Functions that return a descriptor leave errno set on failure,
// syncFile and replaceFile return the error number itself, and the folder and permission helpers
// report nothing. When one file takes another's place, keepPermissions has to run before
// replaceFile, and syncFolder after it.
int openForWriting(const std::string &path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); }

int createNewFile(const std::string &path)
{
    // O_EXCL makes the existence check and the creation one step, so two callers cannot both
    // create the file.
    return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
}

// mkostemp writes the chosen name into the string's own buffer and creates the file readable and
// writable by its owner alone.
int createUniqueFile(std::string &pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }

int duplicateStandardOutput() { return ::dup(STDOUT_FILENO); }

int syncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

void syncFolder(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int replaceFile(const std::string &from, const std::string &to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void giveNewFilePermissions(int fd)
{
    // The mask can be read only by setting it, so it is set to 0 and put back. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

void keepPermissions(const std::string &existing, const std::string &replacement)
{
    struct stat old {};
    // The 07777 keeps the permission, set-id and sticky bits and drops the file type that st_mode
    // also holds.
    if (::stat(existing.c_str(), &old) == 0) {
        ::chmod(replacement.c_str(), old.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(replacement.c_str(), 0666 & ~mask);
}

std::tm localTime(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// For the main thread glibc reads the bounds from /proc/self/maps.
StackBounds currentThreadStack()
{
    StackBounds bounds;
    pthread_attr_t attr;
    // On any failure here the size stays 0, which tells the caller that the bounds are unknown.
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *lowest = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &lowest, &size) == 0 && size > 0) {
            bounds.lowest = std::uintptr_t(lowest);
            bounds.size = size;
        }
        pthread_attr_destroy(&attr);
    }
    return bounds;
}

SharedLibrary::SharedLibrary(const std::string &path)
    : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    // Throwing from the constructor means the destructor does not run, so dlclose never gets this
    // null handle.
    if (!m_handle)
        throw std::runtime_error(std::string(::dlerror()));
}

// Addresses obtained from symbol() must not be used once this object is gone.
SharedLibrary::~SharedLibrary() { ::dlclose(m_handle); }

void *SharedLibrary::symbol(const char *name) const { return ::dlsym(m_handle, name); }

std::string sharedLibraryFileName(const std::string &name) { return "lib" + name + ".so"; }

bool guiNeedsDisplayServer() { return true; }

std::string settingsFolder()
{
    // An empty variable counts as unset.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/orven";
    return QDir::homePath().toStdString() + "/.config/orven";
}

} // namespace orven::os
