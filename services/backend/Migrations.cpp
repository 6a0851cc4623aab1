/*
 * Holds the database schema as numbered SQL scripts, one list for SQLite and one for PostgreSQL.
 * Both lists describe the same tables, columns and indexes and differ only in integer and key
 * types, so a schema change needs an entry in each. Entries must stand in ascending order, since
 * PostgresStore takes the last one as the newest version.
 */
#include "services/backend/Migrations.h"

namespace backend {

// In SQLite an INTEGER PRIMARY KEY is filled in by the database on insert. A player may lack
// custom_id_hash or social_account: UNIQUE lets several rows hold NULL.
const std::vector<Migration>& sqliteMigrations() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Migration> list{
        {1, R"sql(
CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  custom_id_hash TEXT UNIQUE,
  social_account INTEGER UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(id),
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_expiry ON sessions(expires_at);
CREATE TABLE user_data (
  player INTEGER NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player, name)
);
CREATE TABLE statistics (
  player INTEGER NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (player, name)
);
CREATE INDEX statistics_rank ON statistics(name, value DESC, player);
CREATE TABLE social_accounts (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  salt TEXT NOT NULL,
  first_name TEXT NOT NULL
);
CREATE TABLE social_codes (
  code_hash TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES social_accounts(id),
  expires_at INTEGER NOT NULL
);
CREATE TABLE social_tokens (
  token_hash TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES social_accounts(id),
  expires_at INTEGER NOT NULL
);
)sql"},
    };
    return list;
}

// BIGINT is needed because PostgreSQL's INTEGER has only 32 bits, while the store reads ids, times
// and values as 64-bit numbers. BIGSERIAL numbers new rows. The statistics_rank index has the
// order the leaderboard query sorts by: value descending, then player.
const std::vector<Migration>& postgresMigrations() {
    static const std::vector<Migration> list{
        {1, R"sql(
CREATE TABLE players (
  id BIGSERIAL PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  custom_id_hash TEXT UNIQUE,
  social_account BIGINT UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL
);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES players(id),
  expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_expiry ON sessions(expires_at);
CREATE TABLE user_data (
  player BIGINT NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player, name)
);
CREATE TABLE statistics (
  player BIGINT NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  value BIGINT NOT NULL,
  PRIMARY KEY (player, name)
);
CREATE INDEX statistics_rank ON statistics(name, value DESC, player);
CREATE TABLE social_accounts (
  id BIGSERIAL PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  salt TEXT NOT NULL,
  first_name TEXT NOT NULL
);
CREATE TABLE social_codes (
  code_hash TEXT PRIMARY KEY,
  account BIGINT NOT NULL REFERENCES social_accounts(id),
  expires_at BIGINT NOT NULL
);
CREATE TABLE social_tokens (
  token_hash TEXT PRIMARY KEY,
  account BIGINT NOT NULL REFERENCES social_accounts(id),
  expires_at BIGINT NOT NULL
);
)sql"},
    };
    return list;
}

} // namespace backend
