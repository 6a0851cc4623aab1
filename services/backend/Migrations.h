#pragma once

#include <vector>

namespace backend {

// Schema changes in order; a store applies those above its recorded version, each in one
// transaction, and refuses a database whose version is newer than it knows. Append, never edit.
struct Migration {
    int version;
    const char* sql;
};

const std::vector<Migration>& sqliteMigrations();
const std::vector<Migration>& postgresMigrations();

} // namespace backend
