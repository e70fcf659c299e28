// The database component and the process's list of database names, which
// is how a query finds the connection it runs on.
#include "platform/db/database.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/query.h"

#include <algorithm>

namespace orven::db {

namespace {
std::vector<Database *> &session()
{
    static std::vector<Database *> all;
    return all;
}
} // namespace

Database::Database(std::string databaseName) : m_name(std::move(databaseName))
{
    if (find(m_name))
        throw DatabaseError("Duplicate database name '" + m_name + "'");
    session().push_back(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the connection is gone either way.
    }
    std::erase(session(), this);
}

Database *Database::find(const std::string &databaseName)
{
    for (Database *db : session())
        if (sameName(db->m_name, databaseName))
            return db;
    return nullptr;
}

void Database::attach(ConnectionHandle handle)
{
    Connection *connection = Connection::fromHandle(handle);
    if (!connection)
        throw DatabaseError("Invalid database handle: it is not an open connection of this "
                            "process");
    close();
    m_attached = connection->handle();
}

void Database::detach()
{
    closeDataSets();
    m_attached = 0;
}

void Database::open()
{
    if (isConnected())
        return;
    m_own = std::make_unique<Connection>(m_driverName, m_params);
    // A session made again after a lost one is set up the same way.
    m_own->setSessionSetup([this](Connection &) {
        if (afterConnect)
            afterConnect(*this);
    });
    if (afterConnect)
        afterConnect(*this); // a failure here leaves the connection open, as the server does
}

void Database::close()
{
    closeDataSets();
    m_attached = 0;
    m_own.reset();
}

Connection *Database::connectionOrNull() const
{
    // The owner of an attached connection may have closed it since.
    return m_attached ? Connection::fromHandle(m_attached) : m_own.get();
}

Connection &Database::connection()
{
    if (m_attached) {
        Connection *connection = Connection::fromHandle(m_attached);
        if (!connection)
            throw DatabaseError("ORA-03114: not connected to ORACLE", 3114);
        return *connection;
    }
    if (!m_own)
        open();
    return *m_own;
}

void Database::closeDataSets()
{
    // Closing a query unregisters it, so work on a copy.
    const std::vector<Query *> open = m_openDataSets;
    for (Query *q : open)
        q->close();
    m_openDataSets.clear();
}

void Database::registerDataSet(Query *query)
{
    if (std::find(m_openDataSets.begin(), m_openDataSets.end(), query) == m_openDataSets.end())
        m_openDataSets.push_back(query);
}

void Database::unregisterDataSet(Query *query) { std::erase(m_openDataSets, query); }

} // namespace orven::db
