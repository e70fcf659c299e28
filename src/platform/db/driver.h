// The seam between the query component and a database engine. A driver
// opens connections; a connection runs one statement at a time and hands
// back its rows. Statement texts arrive with parameters already numbered
// ("?1", "?2", ...; one number per distinct name, repeated where the name
// repeats) and with "::" turned into ":".
#pragma once

#include "platform/db/parameter_list.h"
#include "platform/db/value.h"

#include <memory>
#include <string>
#include <vector>

namespace orven::db {

enum class FieldType { Number, Integer, Text, DateTime, Blob };

struct ColumnInfo {
    std::string name;
    FieldType type = FieldType::Text;
};

struct ResultSet {
    std::vector<ColumnInfo> columns; // empty for statements without rows
    std::vector<std::vector<Value>> rows;
};

// The rows of one statement read forward, one at a time, while the
// statement stays open on its connection. The columns are known at open; a
// column whose type comes from its values is typed by the first value that
// is not null, so its type may still change while rows are read.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    virtual const std::vector<ColumnInfo> &columns() const = 0;
    // The next row into row; false (row untouched) after the last one.
    virtual bool fetch(std::vector<Value> &row) = 0;
};

class DriverConnection {
public:
    virtual ~DriverConnection() = default;
    virtual ResultSet run(const std::string &driverText, const std::vector<Value> &params) = 0;
    // The statement's rows read forward. Other statements may run on the
    // connection while the cursor is open. The default runs the statement
    // and hands over its buffered rows.
    virtual std::unique_ptr<RowCursor> open(const std::string &driverText,
                                            const std::vector<Value> &params);
    virtual std::string userName() const = 0;
    // The session is gone (the server ended it, the network dropped it):
    // every later call fails until the connection is made again.
    virtual bool lost() const { return false; }
    // Asks the statement running now to stop; it then fails with
    // ORA-01013. Callable from the statement-wait handler or another
    // thread; with no statement running it does nothing.
    virtual void interrupt() {}
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual std::string name() const = 0; // "SQLITE", "ODBC"
    virtual std::unique_ptr<DriverConnection> connect(const ParameterList &params) = 0;
};

// Drivers known to the process. The embedded SQLite driver ("SQLITE") and
// the ODBC driver ("ODBC") are always there; a connection's parameter
// "DRIVER NAME" picks one.
void registerDriver(std::unique_ptr<Driver> driver);
Driver &findDriver(const std::string &name); // throws DatabaseError when unknown
std::string defaultDriverName();

} // namespace orven::db
