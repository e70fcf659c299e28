// Creating the development database's objects (see schema.h). The SQL lives
// in the Qt resources schema.sql, stock_position.sql and indexes.sql of this library.
#include "devdb/schema.h"

#include "devdb/sqlite_util.h"

#include <QFile>

namespace orven::devdb {

std::string sqlResource(const std::string &name)
{
    QFile file(QString::fromStdString(":/devdb/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw SqliteError("missing SQL resource " + name);
    return file.readAll().toStdString();
}

void createTables(sqlite3 *db) { exec(db, sqlResource("schema.sql")); }

void createStockPositionUpkeep(sqlite3 *db) { exec(db, sqlResource("stock_position.sql")); }

void createIndexes(sqlite3 *db) { exec(db, sqlResource("indexes.sql")); }

void createSchema(sqlite3 *db)
{
    exec(db, "BEGIN");
    try {
        createTables(db);
        createStockPositionUpkeep(db);
        createIndexes(db);
        exec(db, "COMMIT");
    } catch (...) {
        exec(db, "ROLLBACK");
        throw;
    }
}

void refreshStockPosition(sqlite3 *db)
{
    exec(db, R"(DELETE FROM "ORVEN.V_POSICAO_ETIQUETA";
                INSERT INTO "ORVEN.V_POSICAO_ETIQUETA"
                SELECT * FROM "ORVEN.V_POSICAO_ETIQUETA_DEFINICAO" ORDER BY ID;)");
}

} // namespace orven::devdb
