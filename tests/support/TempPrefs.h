#pragma once

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Fixture for tests that use the preference store: each test gets a fresh store file in its own
// temporary folder, removed again afterwards.
class TempPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brassfield-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
        folder_ = pattern;
        ASSERT_TRUE(eng::PlayerPrefs::open(prefsFile()));
    }

    void TearDown() override {
        eng::PlayerPrefs::close();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    std::filesystem::path prefsFile() const { return folder_ / "prefs.db"; }

    // Closes and opens the same file again, as a new run of the program would.
    void reopen() {
        eng::PlayerPrefs::close();
        ASSERT_TRUE(eng::PlayerPrefs::open(prefsFile()));
    }

  private:
    std::filesystem::path folder_;
};
