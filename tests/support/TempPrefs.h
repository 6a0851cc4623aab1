#pragma once

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Fixture for tests that use the preference store: each test gets a fresh store file in its own
// temporary folder, removed again afterwards.
class TempPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty()) << "cannot create a temporary folder";
        ASSERT_TRUE(eng::PlayerPrefs::open(prefsFile()));
    }

    void TearDown() override { eng::PlayerPrefs::close(); }

    std::filesystem::path prefsFile() const { return folder_.path() / "prefs.db"; }

    // Closes and opens the same file again, as a new run of the program would.
    void reopen() {
        eng::PlayerPrefs::close();
        ASSERT_TRUE(eng::PlayerPrefs::open(prefsFile()));
    }

  private:
    TempFolder folder_;
};
