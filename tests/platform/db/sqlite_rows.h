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

} // namespace orven::dbtest
