// Checked, all-or-nothing output files (see output_file.h).
#include "platform/os/output_file.h"

#include "platform/os/os.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace orven::os {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBufferBytes = 1 << 16;

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code ec;
    // equivalent compares the files themselves, so a hard or symbolic link to the database also
    // counts as the database. It fails when a path does not exist, and the comparison of spellings
    // below then decides.
    if (fs::equivalent(a, b, ec))
        return true;
    // A target that does not exist yet cannot be the database; a database
    // named through another spelling of the same path is caught above.
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

std::string directoryOf(const std::string &path)
{
    // "report.pdf" has no parent part, so it gives "." and the temporary file lands in the current
    // folder.
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

} // namespace

void refuseProtectedTarget(const std::string &target,
                           const std::vector<std::string> &mustNotReplace)
{
    for (const std::string &path : mustNotReplace)
        if (!path.empty() && sameFile(target, path))
            throw OutputError("refusing to write " + target + ": it is the database " + path);
}

OutputFile::OutputFile(std::string target, const std::vector<std::string> &mustNotReplace)
    : m_target(std::move(target))
{
    if (m_target.empty())
        throw OutputError("no output file given");
    if (m_target == "-") {
        m_inPlace = true;
        m_writePath = "/dev/stdout";
        // A duplicate is used so that closing m_fd leaves the program's own standard output open.
        m_fd = duplicateStandardOutput();
        if (m_fd < 0)
            fail("cannot write to standard output", errno);
        return;
    }
    refuseProtectedTarget(m_target, mustNotReplace);

    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            throw OutputError("cannot write " + m_target + ": it is a folder");
        // A rename needs write access to the folder only, so without this check a read-only target
        // would be replaced.
        if (::access(m_target.c_str(), W_OK) != 0)
            fail("cannot replace " + m_target, errno);
        if (!S_ISREG(st.st_mode)) {
            m_inPlace = true;
            m_writePath = m_target;
            m_fd = openForWriting(m_target);
            if (m_fd < 0)
                fail("cannot write " + m_target, errno);
            return;
        }
    }
    // The temporary file must sit in the target's folder, because a rename is one step only within
    // one file system. For out/a.csv the pattern is out/.a.csv.XXXXXX.
    std::string pattern = (fs::path(directoryOf(m_target)) /
                           ("." + fs::path(m_target).filename().string() + ".XXXXXX"))
                              .string();
    m_fd = createUniqueFile(pattern);
    if (m_fd < 0)
        fail("cannot write " + m_target, errno);
    m_writePath = pattern;
    // The finished file gets the target's permissions, or those a new file
    // would get.
    if (exists)
        keepPermissions(m_target, m_writePath);
    else
        giveNewFilePermissions(m_fd);
}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Also reached when commit() threw partway, since m_committed is set last. A device or
    // standard output is never unlinked.
    if (!m_committed && !m_inPlace && !m_writePath.empty())
        ::unlink(m_writePath.c_str());
}

void OutputFile::fail(const std::string &what, int error)
{
    throw OutputError(what + ": " + std::strerror(error));
}

void OutputFile::write(std::string_view data)
{
    if (m_committed)
        throw OutputError("write after the output was completed");
    m_buffer.append(data);
    // Small writes gather until 65536 bytes are held, so an error may surface in a later write()
    // or only in commit().
    if (m_buffer.size() >= kBufferBytes)
        flushBuffer();
}

void OutputFile::flushBuffer()
{
    const char *p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so p and left move on by what was taken. A signal
        // (EINTR) just repeats the call, and a result of 0 is reported as EIO, which keeps the
        // loop from spinning.
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write " + m_target, n < 0 ? errno : EIO);
        p += n;
        left -= size_t(n);
    }
    m_buffer.clear();
}

void OutputFile::commit()
{
    if (m_committed)
        return;
    // When a library wrote to writePath() by name, the buffer is empty and this does nothing; the
    // sync and rename below still apply.
    flushBuffer();
    // Devices and pipes cannot be synced; a regular file must reach the disk
    // before it replaces the target.
    if (const int error = syncFile(m_fd); error != 0 && error != EINVAL && error != EROFS)
        fail("cannot write " + m_target, error);
    const int fd = m_fd;
    // Cleared before the close, so that the destructor does not close the same number again if the
    // close fails; it could by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0)
        fail("cannot write " + m_target, errno);
    if (!m_inPlace) {
        if (const int error = replaceFile(m_writePath, m_target); error != 0)
            fail("cannot replace " + m_target, error);
        // The rename is an entry in the folder, so the folder is synced after it to make the new
        // name last through a crash.
        syncFolder(directoryOf(m_target));
    }
    m_committed = true;
}

} // namespace orven::os
