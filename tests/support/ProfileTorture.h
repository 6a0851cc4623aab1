#pragma once

#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Kills and damage at random moments against the saved profile. A writer process pays coins one
// at a time ("PlayerMoney" + 1, then a token, a backup every few payments) and reports each value
// once its write has returned; it is killed at a random moment, and in damage rounds the store is
// cut short or has a page overwritten first. After every round the store must open with the last
// committed balance (or the backup's, when the file itself was damaged) and never as an empty
// profile without a word. Shared by the bounded test and the long run in bench/.
class ProfileTorture {
  public:
    struct Figures {
        int rounds = 0;
        int kills = 0;
        int damages = 0;
        int restored = 0; // damage found and the backup put back
        int fresh = 0;    // damage found with no good copy (only before the first backup)
        std::vector<std::string> faults;
    };

    ProfileTorture(std::filesystem::path folder, std::uint64_t seed)
        : folder_(std::move(folder)), random_(seed) {}

    std::filesystem::path store() const { return folder_ / "prefs.sqlite"; }
    const Figures& figures() const { return figures_; }

    // One writer killed after up to maxMillis; with damage, the store is hurt while the writer runs.
    void writerRound(bool damage, int maxMillis = 30) {
        int reports[2];
        if (pipe(reports) != 0) {
            figures_.faults.push_back("no pipe");
            return;
        }
        const pid_t writer = fork();
        if (writer == 0) {
            close(reports[0]);
            runWriter(reports[1]);
        }
        close(reports[1]);
        asideBefore_ = filesMovedAside();
        fcntl(reports[0], F_SETFL, O_NONBLOCK);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(pick(0, maxMillis * 1000));
        const auto damageAt =
            std::chrono::steady_clock::now() + std::chrono::microseconds(pick(0, maxMillis * 1000));
        bool damaged = false;
        std::string received;
        while (std::chrono::steady_clock::now() < until) {
            if (damage && !damaged && std::chrono::steady_clock::now() >= damageAt) {
                hurt();
                damaged = true;
            }
            drain(reports[0], received);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (damage && !damaged) {
            hurt();
        }
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        drain(reports[0], received);
        close(reports[0]);
        takeReports(received);
        ++figures_.kills;
        figures_.damages += damage ? 1 : 0;
        check(damage);
    }

    // The balance the store shows now; none when it cannot be opened (a fault).
    int money() {
        std::vector<std::string> notices;
        eng::PlayerPrefs::setNoticeListener([&](const std::string& text) { notices.push_back(text); });
        const bool opened = eng::PlayerPrefs::open(store());
        const int value = eng::PlayerPrefs::getInt("PlayerMoney", -1);
        eng::PlayerPrefs::close();
        eng::PlayerPrefs::setNoticeListener(nullptr);
        return opened ? value : -1;
    }

    // Another program (the game) changed the balance in between: start from what is stored.
    void resync() {
        committed_ = std::max(0, money());
        backedUp_ = -1;
    }

    void fault(std::string text) { figures_.faults.push_back(std::move(text)); }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    [[noreturn]] void runWriter(int out) {
        // Damage the writer itself runs into is restored in its own process, where a player would see it.
        eng::PlayerPrefs::setNoticeListener([out](const std::string&) { report(out, 'r', 0); });
        if (!eng::PlayerPrefs::open(store())) {
            _exit(3);
        }
        for (int step = 1;; ++step) {
            const int paid = std::max(0, eng::PlayerPrefs::getInt("PlayerMoney")) + 1;
            eng::PlayerPrefs::setInt("PlayerMoney", paid);
            report(out, 'c', paid);
            eng::PlayerPrefs::setInt("PlayerPowerToken", paid);
            if (step % 5 == 0 && eng::PlayerPrefs::backup()) {
                report(out, 'b', paid);
            }
        }
    }

    static void report(int out, char kind, int value) {
        const std::string line = std::string(1, kind) + " " + std::to_string(value) + "\n";
        [[maybe_unused]] auto written = write(out, line.data(), line.size());
    }

    static void drain(int in, std::string& into) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(in, buffer, sizeof buffer)) > 0) {
            into.append(buffer, static_cast<size_t>(n));
        }
    }

    void takeReports(const std::string& text) {
        std::istringstream lines(text);
        char kind = 0;
        int value = 0;
        while (lines >> kind >> value) {
            if (kind == 'r') {
                toldInWriter_ = true;
            } else {
                (kind == 'c' ? committed_ : backedUp_) = value;
            }
        }
    }

    // A cut at a random length, or a random page overwritten with noise.
    void hurt() {
        std::error_code ec;
        const auto size = std::filesystem::file_size(store(), ec);
        if (ec || size == 0) {
            return;
        }
        if (pick(0, 1) == 0) {
            std::filesystem::resize_file(store(),
                                         static_cast<std::uintmax_t>(pick(0, static_cast<int>(size))), ec);
        } else {
            std::fstream file(store(), std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(pick(0, static_cast<int>(size / 4096))) * 4096);
            std::string noise(4096, '\0');
            for (auto& c : noise) {
                c = static_cast<char>(pick(0, 255));
            }
            file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
        }
    }

    void check(bool damage) {
        ++figures_.rounds;
        std::vector<std::string> notices;
        eng::PlayerPrefs::setNoticeListener([&](const std::string& text) { notices.push_back(text); });
        const bool opened = eng::PlayerPrefs::open(store());
        const int value = eng::PlayerPrefs::getInt("PlayerMoney");
        eng::PlayerPrefs::close();
        eng::PlayerPrefs::setNoticeListener(nullptr);
        const std::string round = "round " + std::to_string(figures_.rounds) + ": ";
        if (!opened) {
            fault(round + "the store did not open");
            return;
        }
        const bool restored = (!notices.empty() && notices.front().find("restored") != std::string::npos) ||
                              std::exchange(toldInWriter_, false);
        const bool fresh = !notices.empty() && !restored;
        if (!damage && !notices.empty()) {
            fault(round + "a kill alone was taken for damage: " + notices.front());
        }
        if (restored) {
            ++figures_.restored;
            if (value < backedUp_ || value > committed_ + 1) {
                fault(round + "restored " + std::to_string(value) + ", backup held " +
                      std::to_string(backedUp_));
            }
        } else if (fresh) {
            ++figures_.fresh;
            if (backedUp_ >= 0) {
                fault(round + "a fresh profile although a backup of " + std::to_string(backedUp_) +
                      " was made");
            }
        } else if (value > committed_ + 1 || (value < committed_ && !(damage && writerRecovered(value)))) {
            fault(round + "balance " + std::to_string(value) + " after committing " +
                  std::to_string(committed_));
        } else if (value < committed_) {
            ++figures_.restored; // by the writer itself, killed before its notice went out
        }
        committed_ = std::max(0, value);
        if (fresh) {
            backedUp_ = -1;
        }
    }

    // The writer met the damage itself and was killed before its notice went out: it put the backup
    // back, or, with no backup made yet, started afresh after moving the damaged file aside.
    bool writerRecovered(int value) const {
        if (backedUp_ >= 0) {
            return value >= backedUp_;
        }
        return filesMovedAside() > asideBefore_;
    }

    int filesMovedAside() const {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            count += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path folder_;
    std::mt19937_64 random_;
    Figures figures_;
    int committed_ = 0;
    int backedUp_ = -1;
    int asideBefore_ = 0;
    bool toldInWriter_ = false;
};
