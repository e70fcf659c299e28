// A live connection of the database layer and its handle. The host program
// opens a connection and hands its handle to the report library, which
// attaches its own database component to it; both sides run on the same
// driver connection because this layer is one shared library in the process.
//
// A session the server ended (or the network dropped) fails the statement
// that met it as a lost connection. The next statement connects again once
// with the same parameters and runs the owner's session set-up on the new
// session (the application role, the current company) before it goes on;
// only when that fails does it say "Not connected". The handle stays the
// same, so whoever attached to it never notices.
#pragma once

#include "platform/db/driver.h"
#include "platform/db/parameter_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orven::db {

using ConnectionHandle = std::uintptr_t;

class Connection {
public:
    // The driver is the one named by "DRIVER NAME" in params (the embedded
    // engine when there is none); a non-empty driverName overrides it.
    explicit Connection(const ParameterList &params);
    Connection(std::string driverName, const ParameterList &params);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    ConnectionHandle handle() const;
    // The live connection behind a handle, or null when there is none.
    static Connection *fromHandle(ConnectionHandle handle);

    ResultSet run(const std::string &driverText, const std::vector<Value> &params);
    // The statement's rows read forward (see RowCursor); the cursor keeps
    // its driver connection alive, also past a reconnection.
    std::unique_ptr<RowCursor> open(const std::string &driverText,
                                    const std::vector<Value> &params);

    // What the owner sets on a new session, run again after a reconnection
    // (statements it runs go through this connection).
    void setSessionSetup(std::function<void(Connection &)> setup);
    std::string userName() const { return m_driver->userName(); }
    // Stops the statement running on this connection (see DriverConnection).
    void interrupt() { m_driver->interrupt(); }
    const std::string &driverName() const { return m_driverName; }
    DriverConnection &driverConnection() { return *m_driver; }

private:
    void reconnect();

    std::string m_driverName;
    ParameterList m_params;
    std::function<void(Connection &)> m_sessionSetup;
    std::shared_ptr<DriverConnection> m_driver;
    ConnectionHandle m_handle = 0;
};

} // namespace orven::db
