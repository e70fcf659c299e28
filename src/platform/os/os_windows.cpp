// The Windows side of os.h: the C run-time's descriptors opened in binary
// mode through the wide (UTF-16) calls, so a path outside the ANSI code page
// works, and the Win32 calls where the run-time has no equivalent.
#include "platform/os/os.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <windows.h>

namespace orven::os {

namespace {

// Converts in two passes: the first call, given no buffer, returns the length in UTF-16 units, and
// the second fills a string of that size. As the input length is passed explicitly, no terminator
// is counted.
std::wstring wide(const std::string &utf8)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered before the
    // call.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Gives callers an errno value they can pass to strerror, as OutputFile does. A code not listed
// here becomes EIO.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
    }
}

std::string systemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast; LocalFree must release it. IGNORE_INSERTS leaves marks such as %1 alone, since no
    // arguments are passed to fill them.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // Without a message the number stands in, as in "error 126". The text is copied here because
    // the buffer is freed next.
    std::wstring text = n ? std::wstring(buffer, n) : L"error " + std::to_wstring(error);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
        text.pop_back();
    return utf8(text);
}

} // namespace

int openForWriting(const std::string &path)
{
    // _O_BINARY keeps a line feed from being written as two characters, and _O_NOINHERIT keeps
    // child processes from holding the file open.
    return ::_wopen(wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

int createNewFile(const std::string &path)
{
    // _O_EXCL makes the call fail with EEXIST when the name is taken, which createUniqueFile
    // relies on.
    return ::_wopen(wide(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

// The pattern must end in six X. They are overwritten in place, so after success the caller reads
// the created name from it.
int createUniqueFile(std::string &pattern)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const size_t at = pattern.rfind("XXXXXX");
    if (at == std::string::npos || at + 6 != pattern.size()) {
        errno = EINVAL;
        return -1;
    }
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // sizeof counts the closing zero, so one is taken off, which leaves 36 characters to pick
        // from.
        for (size_t i = at; i < pattern.size(); ++i)
            pattern[i] = letters[random() % (sizeof letters - 1)];
        const int fd = createNewFile(pattern);
        // Only a taken name is worth another attempt; any other error is returned at once with its
        // errno.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int duplicateStandardOutput()
{
    const int fd = ::_dup(1);
    if (fd >= 0)
        ::_setmode(fd, _O_BINARY);
    return fd;
}

int syncFile(int fd)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return EBADF;
    // A console or a pipe gives EINVAL, which OutputFile::commit accepts as nothing to sync.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return EINVAL;
    return FlushFileBuffers(handle) ? 0 : errnoOf(GetLastError());
}

// NTFS journals a rename itself; a folder cannot be flushed.
void syncFolder(const std::string &) {}

int replaceFile(const std::string &from, const std::string &to)
{
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails with EXDEV instead of
    // turning into a copy that could stop halfway.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return errnoOf(GetLastError());
}

// A new file takes the access rules of its folder.
void giveNewFilePermissions(int) {}

void keepPermissions(const std::string &existing, const std::string &replacement)
{
    const DWORD attributes = GetFileAttributesW(wide(existing).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(wide(replacement).c_str(), FILE_ATTRIBUTE_READONLY);
}

std::tm localTime(std::time_t t)
{
    std::tm local{};
    ::localtime_s(&local, &t);
    return local;
}

StackBounds currentThreadStack()
{
    ULONG_PTR lowest = 0;
    ULONG_PTR highest = 0;
    GetCurrentThreadStackLimits(&lowest, &highest);
    StackBounds bounds;
    // The difference is unsigned and would wrap, so it is taken only when highest is above lowest;
    // otherwise bounds keeps its defaults.
    if (highest > lowest) {
        bounds.lowest = std::uintptr_t(lowest);
        bounds.size = size_t(highest - lowest);
    }
    return bounds;
}

SharedLibrary::SharedLibrary(const std::string &path)
    : m_handle(LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
{
    // A constructor that throws never runs the destructor, so FreeLibrary is not called with a
    // null handle.
    if (!m_handle)
        throw std::runtime_error(path + ": " + systemMessage(GetLastError()));
}

SharedLibrary::~SharedLibrary() { FreeLibrary(static_cast<HMODULE>(m_handle)); }

// The address is valid only while this object lives, as the destructor unloads the library.
void *SharedLibrary::symbol(const char *name) const
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

std::string sharedLibraryFileName(const std::string &name) { return name + ".dll"; }

bool guiNeedsDisplayServer() { return false; }

std::string settingsFolder()
{
    if (const wchar_t *appData = ::_wgetenv(L"APPDATA"); appData && *appData) {
        std::string folder = utf8(appData);
        // C:\Users\me\AppData\Roaming thus gives C:/Users/me/AppData/Roaming/orven.
        for (char &c : folder)
            if (c == '\\')
                c = '/';
        return folder + "/orven";
    }
    return QDir::homePath().toStdString() + "/AppData/Roaming/orven";
}

} // namespace orven::os
