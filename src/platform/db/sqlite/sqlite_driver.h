// The embedded SQLite driver. Each connection opens the database file named
// by "SERVER NAME" in its parameters, registers Oracle's built-in functions
// and every installed extension (the ERP's routines of the development
// database), and runs statements through the Oracle dialect adapter.
#pragma once

#include "platform/db/driver.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/routine_catalog.h"

#include <functional>
#include <memory>
#include <string>

struct sqlite3;

namespace orven::db::sqlite {

// What the SQL functions of one connection can see of their session.
struct Session {
    sqlite3 *db = nullptr;
    std::string user;     // upper case, from "USER NAME"; what USER returns
    ParameterList params; // the connection's parameters
    RoutineCatalog catalog;
    std::shared_ptr<void> extensionState; // owned by the extensions (e.g. the current company)
};

// An extension runs on every new connection, after Oracle's functions are
// registered: it creates its functions and adds their names to the catalog.
using Extension = std::function<void(Session &session)>;
void installExtension(const std::string &name, Extension extension); // same name replaces

// The clock behind SYSDATE, in days since 1899-12-30 (local time). Tests
// set a fixed clock; null restores the machine's clock.
void setClock(std::function<double()> clock);
double clockNow();

std::unique_ptr<Driver> makeDriver();

// The columns of a table or view of a database, as the dialect adapter asks
// for them (see ColumnsOf); the handle must outlive the function.
ColumnsOf schemaColumns(sqlite3 *db);

// The raw SQLite handle behind a connection of this driver (tools and the
// development database's generator use it for bulk work).
sqlite3 *rawHandle(DriverConnection &connection);
// The routines a connection of this driver offers (for tools that translate
// a text the way the connection would).
const RoutineCatalog &routineCatalog(DriverConnection &connection);
// The translation a connection of this driver runs for a text ("?N"
// markers) with these values bound (see translateOracle: numericParams,
// knownParams); kept in the connection's cache.
const Translation &translationFor(DriverConnection &connection, const std::string &driverText,
                                  const std::vector<Value> &params);
// The statement the connection runs for a translation's last one: the
// two-step form of a GROUP BY (Translation::inPartialGroups) where it
// chooses it, the last statement otherwise.
std::string statementRun(DriverConnection &connection, const Translation &translation);

} // namespace orven::db::sqlite
