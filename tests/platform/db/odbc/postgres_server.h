// A private PostgreSQL server for the tests of the ODBC driver against a real
// database server reached over the network: a new cluster in a temporary
// folder, listening on a free loopback port, reached through PostgreSQL's
// ODBC driver (Debian's odbc-postgresql) named by its library's path, so
// nothing configured on the machine plays a part. PostgreSQL refuses to run
// as root, so under root the server runs as the "postgres" user.
//
// The tests freeze it (SIGSTOP), stop it and start it again; when it cannot
// start at all, unavailable() says why and the tests skip with that reason.
#pragma once

#include <string>
#include <sys/types.h>

namespace orven::test {

// text as one word of a shell command line.
std::string shellQuote(const std::string &text);

class PostgresServer {
public:
    // Started on first use; stopped and removed at the end of the process.
    static PostgresServer &instance();

    const std::string &unavailable() const { return m_unavailable; }

    // The superuser the cluster was made with, and its password.
    static constexpr const char *kAdmin = "orven_admin";
    static constexpr const char *kAdminPassword = "admin-of-the-test-cluster";

    // "DRIVER=...;Server=127.0.0.1;Port=N;Database=postgres", with UID and
    // PWD (in braces, as the connection strings' rule has it) when given.
    std::string connectionString(const std::string &user = {},
                                 const std::string &password = {}) const;

    void start();
    void stop();
    bool running() const { return m_running; }
    pid_t postmasterPid() const;

    // Runs a shell command as the server's user; its exit status.
    int asServerUser(const std::string &command) const;

private:
    PostgresServer();
    ~PostgresServer();
    void startOrExplain();

    std::string m_unavailable;
    std::string m_folder;
    std::string m_bin;
    std::string m_driver;
    int m_port = 0;
    bool m_running = false;
    bool m_asPostgres = false;
};

} // namespace orven::test
