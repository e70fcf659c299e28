// The database component: a name that queries use to find it ("Data_Base";
// names compare without regard to case), a parameter list, and either an
// attached connection that someone else owns or one it opened itself. When
// it opens one itself it runs its after-connect hook on it. Closing closes
// every open query on it first.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/parameter_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orven::db {

class Query;

class Database {
public:
    explicit Database(std::string databaseName);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const std::string &databaseName() const { return m_name; }
    static Database *find(const std::string &databaseName); // null when none has the name

    ParameterList &params() { return m_params; }
    const ParameterList &params() const { return m_params; }
    void setDriverName(std::string name) { m_driverName = std::move(name); }
    const std::string &driverName() const { return m_driverName; }

    // Attach to a live connection of this layer; a handle that is not one is refused.
    void attach(ConnectionHandle handle);
    void detach();
    bool isAttached() const { return m_attached != 0; }

    // Open a connection from the parameter list, then run afterConnect.
    void open();
    void close();
    bool isConnected() const { return connectionOrNull() != nullptr; }

    // The connection in use; opens one from the parameters when none is there.
    Connection &connection();
    Connection *connectionOrNull() const;

    void closeDataSets();
    std::function<void(Database &)> afterConnect;

private:
    friend class Query;
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);

    std::string m_name;
    std::string m_driverName;
    ParameterList m_params;
    ConnectionHandle m_attached = 0; // a connection someone else owns
    std::unique_ptr<Connection> m_own;
    std::vector<Query *> m_openDataSets;
};

} // namespace orven::db
