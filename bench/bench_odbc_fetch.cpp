// Benchmark: what the ODBC driver costs on top of the engine behind it. The
// same rows are fetched from one SQLite file by the embedded driver and by
// the ODBC driver through SQLite's ODBC driver, and a one-row parameterised
// statement is run many times (its statement handle is reused). Prints
// figures; checks nothing.
//
//   bench_odbc_fetch [ROWS] [ODBC-DRIVER]   (defaults: 200000, SQLite3)
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace orven::db;
using Clock = std::chrono::steady_clock;

namespace {

// Rebuilds the test file from nothing: a leftover from an earlier run is deleted first, since
// CREATE TABLE would fail on it. The BEGIN sent with the table definition and the COMMIT after the
// loop put the inserts in one transaction; without them SQLite would commit each row by itself.
void makeFile(const std::string &file, int rows)
{
    std::filesystem::remove(file);
    sqlite3 *db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE CAIXA (ID BIGINT, PESO DOUBLE, PRODUTO VARCHAR(60), "
                 "PRODUCAO TIMESTAMP, LOTE NUMERIC); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO CAIXA VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const std::string product = "PRODUTO " + std::to_string(i % 500) + " CONGELADO";
        char when[32];
        // Month, day, hour and minute each wrap on their own, and the day stops at 28 so that it
        // exists in every month: i = 30 gives 2024-07-03 06:30:00.
        std::snprintf(when, sizeof when, "2024-%02d-%02d %02d:%02d:00", 1 + i % 12, 1 + i % 28,
                      i % 24, i % 60);
        // The first ID is 2^53 + 1, the first whole number a double cannot hold, so a driver that
        // passed BIGINT through a double would change it.
        sqlite3_bind_int64(insert, 1, 9007199254740993LL + i);
        sqlite3_bind_double(insert, 2, 10.0 + (i % 1000) / 100.0);
        sqlite3_bind_text(insert, 3, product.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, when, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, i % 97);
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before it takes new values. The old
        // bindings survive the reset, but the five binds above replace them on each turn.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The queries, then the database, then the connection are destroyed at the end, in reverse order
// of declaration, so the database does not outlive the connection whose handle it was given.
void measure(const char *label, const ParameterList &params, int rows)
{
    Connection connection(params);
    Database database("Data_Base");
    database.attach(connection.handle());

    Query all;
    all.setSql("SELECT ID, PESO, PRODUTO, PRODUCAO, LOTE FROM CAIXA");
    auto t0 = Clock::now();
    all.open();
    const double fetch = seconds(t0);

    Query one;
    one.setSql("SELECT PESO, PRODUTO FROM CAIXA WHERE ROWID = :N");
    const int runs = 20000;
    t0 = Clock::now();
    for (int i = 0; i < runs; ++i) {
        one.close();
        // SQLite numbers the rows of the fresh table from 1, so 1 + i % rows hits an existing row
        // each time: with 100 rows, run 99 asks for row 100 and run 100 for row 1 again.
        one.setParam("N", Value::integer(1 + i % rows));
        one.open();
    }
    const double repeated = seconds(t0);
    std::printf("%-9s fetch %7d rows x 5 columns: %7.3f s (%9.0f rows/s); "
                "one-row statement x %d: %6.2f us each\n",
                label, all.recordCount(), fetch, all.recordCount() / fetch, runs,
                repeated / runs * 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::string odbcDriver = argc > 2 ? argv[2] : "SQLite3";
    const std::string file =
        (std::filesystem::temp_directory_path() / "orven-bench-odbc.db").string();
    makeFile(file, rows);
    try {
        measure("embedded", ParameterList({"SERVER NAME=" + file}), rows);
        measure("ODBC",
                ParameterList({"DRIVER NAME=ODBC", "ODBC CONNECTION STRING=DRIVER=" + odbcDriver +
                                                       ";Database=" + file}),
                rows);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_odbc_fetch: %s\n", e.what());
        return 1;
    }
    std::filesystem::remove(file);
    return 0;
}
