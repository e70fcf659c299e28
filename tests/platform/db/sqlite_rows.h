// Rows of a prepared SQLite statement as texts, for the tests that compare
// what the embedded engine returns.
#pragma once

#include "platform/db/errors.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace orven::dbtest {

using Rows = std::vector<std::vector<std::string>>; // NULL reads "null"

// Steps the statement to its end and finalizes it; an error of the engine
// is thrown once the statement is finalized.
inline Rows stepAsTexts(sqlite3 *db, sqlite3_stmt *stmt)
{
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char *text = sqlite3_column_text(stmt, c);
            row.push_back(text ? reinterpret_cast<const char *>(text) : "null");
        }
        rows.push_back(std::move(row));
    }
    const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (!error.empty())
        throw db::DatabaseError(error);
    return rows;
}

// The rows of sql run on db, with ?1 (when it has parameters) bound to p1;
// names: the columns' names. An error of the engine is thrown with the
// statement.
inline Rows runAsTexts(sqlite3 *db, const std::string &sql, long long p1 = 0,
                       std::vector<std::string> *names = nullptr)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw db::DatabaseError(std::string(sqlite3_errmsg(db)) + " in: " + sql);
    if (sqlite3_bind_parameter_count(stmt) >= 1)
        sqlite3_bind_int64(stmt, 1, p1);
    for (int c = 0; names && c < sqlite3_column_count(stmt); ++c)
        names->push_back(sqlite3_column_name(stmt, c));
    return stepAsTexts(db, stmt);
}

} // namespace orven::dbtest
