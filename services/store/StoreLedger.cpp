/*
 * Keeps the paid but unfinished purchases and the next transaction number in memory, with a JSON
 * copy on disk. The constructor loads that copy; pay() and finish() change the memory first and
 * then have write() replace the whole file.
 */
#include "services/store/StoreLedger.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Puts a file's (or a folder's) data on the disk.
bool flush(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

StoreLedger::StoreLedger(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        return; // no purchase yet
    }
    // With exceptions off, bad JSON yields a discarded value, which is_object() rejects before
    // value() is called on it. A missing or zero nextTransaction also makes the record unreadable.
    const auto record = nlohmann::json::parse(in, nullptr, false);
    bool readable = record.is_object() && record.value("unfinished", nlohmann::json::array()).is_array() &&
                    record.value("nextTransaction", 0LL) > 0;
    if (readable) {
        for (const auto& item : record["unfinished"]) {
            if (!item.is_object() || !item.value("transactionID", nlohmann::json()).is_string() ||
                !item.value("productId", nlohmann::json()).is_string()) {
                readable = false;
                break;
            }
            entries_.push_back({item["transactionID"], item["productId"]});
        }
    }
    if (!readable) {
        // Drops the entries read before the bad one: a damaged record is refused whole.
        entries_.clear();
        std::error_code ec;
        auto aside = file_;
        aside += ".damaged";
        std::filesystem::rename(file_, aside, ec);
        problem_ =
            "the store's purchase record " + file_.string() + " could not be read; kept as " + aside.string();
        eng::Log::error(problem_);
        return;
    }
    nextTransaction_ = record["nextTransaction"];
}

// Entry and counter change before write() because it saves both. With the counter at 7, the
// purchase becomes "house-7" and the file stores 8; if writing fails, the entry goes and the
// counter returns to 7.
std::optional<StoreLedger::Entry> StoreLedger::pay(const std::string& productId) {
    Entry entry{"house-" + std::to_string(nextTransaction_), productId};
    entries_.push_back(entry);
    ++nextTransaction_;
    if (!write()) {
        entries_.pop_back();
        --nextTransaction_;
        return std::nullopt;
    }
    return entry;
}

bool StoreLedger::finish(const std::string& transactionID) {
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return e.transactionID == transactionID; });
    // An unknown or already finished id removes nothing and succeeds without touching the file.
    return entries_.size() == before || write();
}

bool StoreLedger::write() {
    nlohmann::json record{{"nextTransaction", nextTransaction_}, {"unfinished", nlohmann::json::array()}};
    for (const auto& e : entries_) {
        record["unfinished"].push_back({{"transactionID", e.transactionID}, {"productId", e.productId}});
    }
    // In the same folder, because a rename can't cross file systems.
    auto temporary = file_;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << record.dump(2) << "\n";
        // Closed before the check, since buffered data may fail to reach the file only now.
        out.close();
        if (out.fail()) {
            problem_ = "cannot write the store's purchase record " + temporary.string();
            eng::Log::error(problem_);
            return false;
        }
    }
    std::error_code ec;
    // The data must be on disk before the rename, or a crash could leave the real name on
    // incomplete contents. If the flush fails, the rename is skipped and the old record stays.
    if (!flush(temporary, O_RDONLY) || (std::filesystem::rename(temporary, file_, ec), ec)) {
        problem_ = "cannot store the store's purchase record " + file_.string();
        eng::Log::error(problem_);
        return false;
    }
    // The rename itself is a change to the folder, so the folder is flushed too; a bare file name
    // has an empty parent, hence ".".
    flush(file_.parent_path().empty() ? "." : file_.parent_path(), O_RDONLY | O_DIRECTORY);
    problem_.clear();
    return true;
}
