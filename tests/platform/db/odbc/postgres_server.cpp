// The tests' private PostgreSQL server (see postgres_server.h).
#include "postgres_server.h"

#include "platform/db/odbc/connection_string.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace orven::test {

std::string shellQuote(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

namespace {

// The newest PostgreSQL server installed the Debian way.
std::string serverBinaries()
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::is_regular_file(entry.path() / "bin" / "initdb", ec))
            found.push_back(entry.path() / "bin");
    std::sort(found.begin(), found.end(), [](const fs::path &a, const fs::path &b) {
        return std::atoi(a.parent_path().filename().c_str()) <
               std::atoi(b.parent_path().filename().c_str());
    });
    return found.empty() ? std::string() : found.back().string();
}

std::string odbcDriver()
{
    std::vector<fs::path> candidates;
    if (const char *v = std::getenv("ORVEN_TEST_POSTGRES_ODBC"))
        candidates.emplace_back(v);
    candidates.emplace_back(ORVEN_POSTGRES_ODBC_DRIVER);
    for (const char *dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                            "/usr/lib64", "/usr/lib/odbc"})
        candidates.push_back(fs::path(dir) / "psqlodbca.so");
    for (const fs::path &p : candidates) {
        std::error_code ec;
        if (!p.empty() && fs::is_regular_file(p, ec))
            return p.string();
    }
    return {};
}

int freeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (s >= 0)
        close(s);
    return port;
}

std::string tail(const std::string &path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

} // namespace

PostgresServer &PostgresServer::instance()
{
    static PostgresServer server;
    return server;
}

PostgresServer::PostgresServer() { startOrExplain(); }

void PostgresServer::startOrExplain()
{
    m_driver = odbcDriver();
    if (m_driver.empty()) {
        m_unavailable = "PostgreSQL's ODBC driver (psqlodbca.so) was not found: install Debian's "
                        "odbc-postgresql (scripts/setup.sh does) or point "
                        "ORVEN_TEST_POSTGRES_ODBC at it";
        return;
    }
    m_bin = serverBinaries();
    if (m_bin.empty()) {
        m_unavailable = "no PostgreSQL server under /usr/lib/postgresql: install Debian's "
                        "postgresql (scripts/setup.sh does)";
        return;
    }
    passwd *postgres = nullptr;
    if (geteuid() == 0) {
        // The server refuses root; it runs as the user the package made.
        postgres = getpwnam("postgres");
        if (!postgres) {
            m_unavailable = "running as root and there is no \"postgres\" user to run the server";
            return;
        }
        m_asPostgres = true;
    }
    std::string pattern = (fs::temp_directory_path() / "orven-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        m_unavailable = "cannot make a temporary folder for the server";
        return;
    }
    m_folder = pattern;
    std::ofstream(m_folder + "/pw") << kAdminPassword << "\n";
    if (postgres) {
        const std::string own = "chown -R postgres " + shellQuote(m_folder);
        if (std::system(own.c_str()) != 0) {
            m_unavailable = "cannot hand the server's folder to the postgres user";
            return;
        }
    }
    const std::string initdb = shellQuote(m_bin + "/initdb") + " -D " +
                               shellQuote(m_folder + "/data") + " -U " + kAdmin +
                               " --pwfile=" + shellQuote(m_folder + "/pw") +
                               " -A scram-sha-256 -E UTF8 --locale=C --no-sync > " +
                               shellQuote(m_folder + "/initdb.log") + " 2>&1";
    if (asServerUser(initdb) != 0) {
        m_unavailable = "initdb failed: " + tail(m_folder + "/initdb.log");
        return;
    }
    m_port = freeLoopbackPort();
    if (m_port == 0) {
        m_unavailable = "no free loopback port for the server";
        return;
    }
    start();
    if (!m_running)
        m_unavailable = "the server did not start: " + tail(m_folder + "/server.log");
}

PostgresServer::~PostgresServer()
{
    if (m_running) {
        if (const pid_t pid = postmasterPid(); pid > 0)
            kill(pid, SIGCONT);
        stop();
    }
    if (!m_folder.empty()) {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
}

int PostgresServer::asServerUser(const std::string &command) const
{
    const std::string line =
        m_asPostgres ? "runuser -u postgres -- sh -c " + shellQuote(command) : command;
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PostgresServer::start()
{
    const std::string options = "-p " + std::to_string(m_port) + " -k " + m_folder +
                                " -c listen_addresses=127.0.0.1 -c fsync=off"
                                " -c max_connections=40";
    const std::string command = shellQuote(m_bin + "/pg_ctl") + " -D " +
                                shellQuote(m_folder + "/data") + " -l " +
                                shellQuote(m_folder + "/server.log") + " -w -t 60 -o " +
                                shellQuote(options) + " start > /dev/null";
    m_running = asServerUser(command) == 0;
}

void PostgresServer::stop()
{
    const std::string command = shellQuote(m_bin + "/pg_ctl") + " -D " +
                                shellQuote(m_folder + "/data") +
                                " -m fast -w -t 60 stop > /dev/null";
    asServerUser(command);
    m_running = false;
}

pid_t PostgresServer::postmasterPid() const
{
    std::ifstream in(m_folder + "/data/postmaster.pid");
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

std::string PostgresServer::connectionString(const std::string &user,
                                             const std::string &password) const
{
    std::string text = "DRIVER=" + m_driver + ";Server=127.0.0.1;Port=" + std::to_string(m_port) +
                       ";Database=postgres";
    if (!user.empty())
        text += ";" + db::odbc::formatAttribute("UID", user);
    if (!password.empty())
        text += ";" + db::odbc::formatAttribute("PWD", password);
    return text;
}

} // namespace orven::test
