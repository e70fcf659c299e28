// The tests' own ODBC configuration (see sqlite_odbc_source.h).
#include "sqlite_odbc_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace orven::test {

namespace {

// Where SQLite's ODBC driver lives: $ORVEN_TEST_SQLITE_ODBC, else where the
// build found it, else the folders distributions put ODBC drivers in.
std::string findDriverLibrary()
{
    std::vector<fs::path> candidates;
    if (const char *v = std::getenv("ORVEN_TEST_SQLITE_ODBC"))
        candidates.emplace_back(v);
    candidates.emplace_back(ORVEN_SQLITE_ODBC_DRIVER);
    for (const char *dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                            "/usr/lib64", "/usr/lib/odbc", "/usr/local/lib", "/usr/lib"})
        candidates.push_back(fs::path(dir) / "libsqlite3odbc.so");
    for (const fs::path &p : candidates) {
        std::error_code ec;
        if (!p.empty() && fs::is_regular_file(p, ec))
            return p.string();
    }
    throw std::runtime_error("SQLite's ODBC driver (libsqlite3odbc.so) was not found: install "
                             "Debian's libsqliteodbc (scripts/setup.sh does) or point "
                             "ORVEN_TEST_SQLITE_ODBC at it");
}

} // namespace

const SqliteOdbcSource &SqliteOdbcSource::instance()
{
    static const SqliteOdbcSource source;
    return source;
}

SqliteOdbcSource::SqliteOdbcSource()
{
    m_driverLibrary = findDriverLibrary();
    std::string pattern = (fs::temp_directory_path() / "orven-odbc-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_folder = pattern;
    m_dsnDatabase = m_folder + "/dsn.db";
    std::ofstream(m_folder + "/odbcinst.ini")
        << "[" << kDriverName << "]\nDescription=SQLite3 for the tests\nDriver=" << m_driverLibrary
        << "\n";
    std::ofstream(m_folder + "/odbc.ini")
        << "[" << kDsnName << "]\nDriver=" << kDriverName << "\nDatabase=" << m_dsnDatabase << "\n";
    // The manager reads the system files from ODBCSYSINI and the user's from ODBCINI.
    setenv("ODBCSYSINI", m_folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (m_folder + "/odbc.ini").c_str(), 1);
    // SQLite's driver loads the manager's installer library to read a data
    // source and unloads it again, dropping the cache of ini files that
    // library keeps: a leak to LeakSanitizer. Loaded here for good, the
    // cache stays reachable, as it is in a program linked with the library.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    // No credentials of the machine's settings reach the tests.
    setenv("ORVEN_SETTINGS", (m_folder + "/orven.ini").c_str(), 1);
    unsetenv("ORVEN_DATABASE_PASSWORD");
    unsetenv("ORVEN_DATABASE_USER_NAME");
}

SqliteOdbcSource::~SqliteOdbcSource()
{
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

std::string SqliteOdbcSource::newDatabase() const
{
    static std::atomic<int> next{0};
    const std::string file = m_folder + "/db" + std::to_string(++next) + ".db";
    fs::remove(file);
    return file;
}

std::string SqliteOdbcSource::connectionString(const std::string &file) const
{
    return std::string("DRIVER=") + kDriverName + ";Database=" + file;
}

} // namespace orven::test
