#pragma once

#include <sqlite3.h>

#include <string>

namespace eng {

// A prepared statement, finalized with the object.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() { sqlite3_finalize(stmt_); }

    bool prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }

    // Runs a statement without parameters to its end; returns SQLite's result (SQLITE_DONE on success)
    // and the first column of the first row in firstValue, when given.
    static int runOnce(sqlite3* db, const char* sql, std::string* firstValue = nullptr);
    // The text of a column, any bytes included.
    static std::string columnText(sqlite3_stmt* stmt, int column);

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace eng
