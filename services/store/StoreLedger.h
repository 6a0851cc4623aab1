#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The store's own record of paid purchases the game has not yet answered "complete", in a file
// of its own (as a real store keeps them on its servers). Every change is on disk before it
// returns: written beside the file, flushed, then moved over it, so a crash at any moment leaves
// the old record or the new one.
class StoreLedger {
  public:
    struct Entry {
        std::string transactionID;
        std::string productId;
    };

    // Reads the file (none yet: an empty record). A file that cannot be read as a record is moved
    // aside to "<file>.damaged" and reported, never overwritten.
    explicit StoreLedger(std::filesystem::path file);

    const std::vector<Entry>& unfinished() const { return entries_; }
    // Records a new paid purchase under a fresh transaction id; none when it could not be stored
    // (then nothing is charged).
    std::optional<Entry> pay(const std::string& productId);
    // Forgets a purchase the game has completed; false when the record could not be written.
    bool finish(const std::string& transactionID);
    // Why the last read or write failed; empty when none did.
    const std::string& problem() const { return problem_; }

  private:
    bool write();

    std::filesystem::path file_;
    std::vector<Entry> entries_;
    long long nextTransaction_ = 1;
    std::string problem_;
};
