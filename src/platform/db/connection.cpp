// Live connections and the process-wide registry behind their handles. A
// handle is only ever turned back into a connection through the registry,
// so a stale or foreign value is refused instead of being dereferenced.
#include "platform/db/connection.h"

#include "platform/db/errors.h"
#include "platform/db/odbc/diagnostics.h"
#include "platform/db/odbc/odbc_driver.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <map>
#include <mutex>

namespace orven::db {

namespace {

std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

// Handles are numbers never reused in the process, so a handle of a closed
// connection cannot come to mean a new one that took its memory.
std::map<ConnectionHandle, Connection *> &liveConnections()
{
    static std::map<ConnectionHandle, Connection *> s;
    return s;
}

ConnectionHandle nextHandle()
{
    static ConnectionHandle next = 0x4f52'0000;
    return ++next;
}

// The drivers built into the layer are there from the start; a driver
// registered later under the same name replaces one.
std::map<std::string, std::unique_ptr<Driver>> &drivers()
{
    static std::map<std::string, std::unique_ptr<Driver>> d = [] {
        std::map<std::string, std::unique_ptr<Driver>> builtIn;
        auto add = [&](std::unique_ptr<Driver> driver) {
            const std::string key = upperAscii(driver->name());
            builtIn[key] = std::move(driver);
        };
        add(sqlite::makeDriver());
        add(odbc::makeDriver());
        return builtIn;
    }();
    return d;
}

std::string driverNameFor(std::string explicitName, const ParameterList &params)
{
    if (!explicitName.empty())
        return explicitName;
    if (std::string named = params.valueOr("DRIVER NAME", ""); !named.empty())
        return named;
    return defaultDriverName();
}

} // namespace

namespace {

// The rows handed over by a buffered run, read as a cursor.
class BufferedCursor : public RowCursor {
public:
    explicit BufferedCursor(ResultSet result) : m_result(std::move(result)) {}
    const std::vector<ColumnInfo> &columns() const override { return m_result.columns; }
    bool fetch(std::vector<Value> &row) override
    {
        if (m_next >= m_result.rows.size())
            return false;
        row = std::move(m_result.rows[m_next]);
        m_result.rows[m_next] = {};
        ++m_next;
        return true;
    }

private:
    ResultSet m_result;
    size_t m_next = 0;
};

// A driver's cursor with the driver connection it reads from: a session
// made again after a loss replaces the connection, not under the cursor.
class KeptCursor : public RowCursor {
public:
    KeptCursor(std::shared_ptr<DriverConnection> connection, std::unique_ptr<RowCursor> cursor)
        : m_connection(std::move(connection)), m_cursor(std::move(cursor))
    {}
    const std::vector<ColumnInfo> &columns() const override { return m_cursor->columns(); }
    bool fetch(std::vector<Value> &row) override { return m_cursor->fetch(row); }

private:
    std::shared_ptr<DriverConnection> m_connection; // declared first: outlives the cursor
    std::unique_ptr<RowCursor> m_cursor;
};

} // namespace

std::unique_ptr<RowCursor> DriverConnection::open(const std::string &driverText,
                                                  const std::vector<Value> &params)
{
    return std::make_unique<BufferedCursor>(run(driverText, params));
}

void registerDriver(std::unique_ptr<Driver> driver)
{
    std::lock_guard lock(registryMutex());
    const std::string key = upperAscii(driver->name());
    drivers()[key] = std::move(driver);
}

Driver &findDriver(const std::string &name)
{
    std::lock_guard lock(registryMutex());
    auto &all = drivers();
    const auto it = all.find(upperAscii(name.empty() ? defaultDriverName() : name));
    if (it == all.end())
        throw DatabaseError("Driver not found: " + name);
    return *it->second;
}

std::string defaultDriverName() { return "SQLITE"; }

Connection::Connection(const ParameterList &params) : Connection(std::string(), params) {}

Connection::Connection(std::string driverName, const ParameterList &params)
    : m_driverName(driverNameFor(std::move(driverName), params)), m_params(params),
      m_driver(findDriver(m_driverName).connect(params))
{
    std::lock_guard lock(registryMutex());
    m_handle = nextHandle();
    liveConnections()[m_handle] = this;
}

Connection::~Connection()
{
    std::lock_guard lock(registryMutex());
    liveConnections().erase(m_handle);
}

ConnectionHandle Connection::handle() const { return m_handle; }

Connection *Connection::fromHandle(ConnectionHandle handle)
{
    std::lock_guard lock(registryMutex());
    const auto it = liveConnections().find(handle);
    return it == liveConnections().end() ? nullptr : it->second;
}

ResultSet Connection::run(const std::string &driverText, const std::vector<Value> &params)
{
    if (m_driver->lost())
        reconnect();
    return m_driver->run(driverText, params);
}

std::unique_ptr<RowCursor> Connection::open(const std::string &driverText,
                                            const std::vector<Value> &params)
{
    if (m_driver->lost())
        reconnect();
    return std::make_unique<KeptCursor>(m_driver, m_driver->open(driverText, params));
}

void Connection::setSessionSetup(std::function<void(Connection &)> setup)
{
    m_sessionSetup = std::move(setup);
}

void Connection::reconnect()
{
    // The lost session stays in place when a new one cannot be made (or
    // set up), so the next statement tries again.
    std::shared_ptr<DriverConnection> lost = std::move(m_driver);
    try {
        m_driver = findDriver(m_driverName).connect(m_params);
        if (m_sessionSetup)
            m_sessionSetup(*this);
    } catch (const std::exception &e) {
        m_driver = std::move(lost);
        throw DatabaseError(std::string("Not connected to the database: the connection was lost "
                                        "and connecting again failed: ") +
                                e.what(),
                            odbc::kNotConnectedCode);
    }
}

} // namespace orven::db
