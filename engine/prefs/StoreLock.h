#pragma once

#include <filesystem>

namespace eng {

// An exclusive lock between processes on one store file, held while the file is checked, restored
// or backed up, so two copies of the game never move or copy it at the same time. Blocks until held.
class StoreLock {
  public:
    explicit StoreLock(const std::filesystem::path& storeFile);
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    // False when the lock file could not be opened; the caller goes on unlocked.
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace eng
