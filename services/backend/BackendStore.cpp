/*
 * Chooses the database by prefix: a PostgreSQL scheme at the very start selects that store, and
 * any other text goes to SQLite.
 */
#include "services/backend/BackendStore.h"

#include "services/backend/PostgresStore.h"
#include "services/backend/SqliteStore.h"

namespace backend {

std::unique_ptr<BackendStore> BackendStore::open(const std::string& where, std::string& error) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) {
        return PostgresStore::open(where, error);
    }
    return SqliteStore::open(where, error);
}

} // namespace backend
