// Creating the development database's objects on a raw SQLite connection:
// the tables first, then (after any bulk load) the view definition, the
// triggers that keep the stock position in step, and the indexes.
#pragma once

#include <string>

struct sqlite3;

namespace orven::devdb {

// The text of one of the library's SQL resources ("schema.sql", "stock_position.sql", "indexes.sql").
std::string sqlResource(const std::string &name);

void createTables(sqlite3 *db);
void createStockPositionUpkeep(sqlite3 *db); // the view definition and the triggers
void createIndexes(sqlite3 *db);
// Tables, upkeep and indexes at once, for an empty database.
void createSchema(sqlite3 *db);
// Rebuilds every stock position row from the boxes (after a bulk load).
void refreshStockPosition(sqlite3 *db);

} // namespace orven::devdb
