/*
 * Tests how the store opens a SQLite file: a damaged one, one it made earlier, and one with a
 * schema from the future. The tests build a good file through the store, close it, change it from
 * outside and open it again. A refusal must return no store and give a useful error text.
 */
#include "services/backend/BackendStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BackendStoreTest, DamagedDatabasesAreRefusedAndLeftAsTheyWere) {
    TempFolder folder;
    auto good = folder.path() / "good.sqlite";
    {
        std::string error;
        auto store = backend::BackendStore::open(good.string(), error);
        ASSERT_TRUE(store) << error;
        // Enough rows to take the file past 8192 bytes, so that halving it loses data and the
        // flipped range lies well inside it.
        for (int i = 0; i < 300; ++i) {
            store->loginWithCustomId("hash" + std::to_string(i), "id" + std::to_string(i), 1);
        }
    }
    // The block above has closed the store, so the file is complete when it is copied.
    std::string whole = readAll(good);
    ASSERT_GT(whole.size(), 8192u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = whole;
    // Inverts 64 bytes from offset 4096 on. The file header at the start stays intact, so checking
    // the header alone would not notice this damage.
    for (std::size_t i = 4096; i < 4096 + 64; ++i) {
        flipped[i] = static_cast<char>(~flipped[i]);
    }
    const Case cases[] = {
        {"garbage.sqlite", std::string(5000, 'z')},
        {"truncated.sqlite", whole.substr(0, whole.size() / 2)},
        {"flipped.sqlite", flipped},
    };
    for (const auto& c : cases) {
        auto file = folder.path() / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(backend::BackendStore::open(file.string(), error)) << c.name;
        // The error has to name the file, and the file must keep its exact bytes, so a failed open
        // does not repair or recreate it.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_EQ(readAll(file), c.bytes) << c.name << " was changed";
    }
}

TEST(BackendStoreTest, SchemaIsMigratedOnceAndANewerOneIsRefused) {
    TempFolder folder;
    auto file = (folder.path() / "b.sqlite").string();
    std::string error;
    {
        auto store = backend::BackendStore::open(file, error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->schemaVersion(), 1);
        store->loginWithCustomId("h", "p", 1);
    }
    {
        auto store = backend::BackendStore::open(file, error); // reopening keeps the data
        ASSERT_TRUE(store) << error;
        // The same hash comes with a different id, "q". It must find the existing player instead
        // of creating one.
        EXPECT_FALSE(store->loginWithCustomId("h", "q", 2).created);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Written through SQLite directly, since the version has to be higher than the one the store
    // knows, 1.
    sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(backend::BackendStore::open(file, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

} // namespace
