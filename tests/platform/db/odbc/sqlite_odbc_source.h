// A data source of SQLite's ODBC driver that the tests make themselves: a
// private folder with its own odbcinst.ini and odbc.ini, which the ODBC
// manager reads instead of the machine's, so the tests depend on nothing
// configured on the machine but the driver's library being installed.
#pragma once

#include <string>

namespace orven::test {

class SqliteOdbcSource {
public:
    // Made on first use, before any ODBC call of the process.
    static const SqliteOdbcSource &instance();

    // The driver's name in the private odbcinst.ini.
    static constexpr const char *kDriverName = "ORVEN test SQLite3";
    // A data source in the private odbc.ini, on dsnDatabase().
    static constexpr const char *kDsnName = "orven_test";

    // A new, empty database file in the folder.
    std::string newDatabase() const;
    // "DRIVER=...;Database=FILE".
    std::string connectionString(const std::string &file) const;
    const std::string &dsnDatabase() const { return m_dsnDatabase; }
    const std::string &driverLibrary() const { return m_driverLibrary; }

private:
    SqliteOdbcSource();
    ~SqliteOdbcSource();
    std::string m_folder;
    std::string m_driverLibrary;
    std::string m_dsnDatabase;
};

} // namespace orven::test
