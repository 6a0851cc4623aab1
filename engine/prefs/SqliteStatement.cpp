/*
 * Runs one-off SQL to its end and copies column text into strings that outlive the statement.
 */
#include "engine/prefs/SqliteStatement.h"

namespace eng {

int SqliteStatement::runOnce(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && firstValue != nullptr) {
        *firstValue = columnText(stmt, 0);
    }
    // Later rows are dropped, but stepping on lets rc end as SQLITE_DONE or an error.
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string SqliteStatement::columnText(sqlite3_stmt* stmt, int column) {
    // Fetched before the byte count, as the fetch may convert the value; NULL gives an empty
    // string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                           : std::string();
}

} // namespace eng
