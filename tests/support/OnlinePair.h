#pragma once

// Two headless games of one online match, each reaching a room server of the pair's own through a
// fault proxy of its own; pairs run side by side without meeting. Shared by the end-to-end tests
// and the benchmark of online agreement.
#include "services/netfault/FaultProxy.h"
#include "tests/support/ChildProcess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct OnlinePrograms {
    std::string game;
    std::string rooms;
};

// One room server, two fault proxies in front of it, and the two games of one match.
class OnlinePair {
  public:
    using Clock = std::chrono::steady_clock;

    OnlinePair(const OnlinePrograms& programs, const std::filesystem::path& folder, int id,
               double graceSeconds, FaultProxy::Faults faults, std::vector<std::string> gamePrefs = {})
        : programs_(programs), folder_(folder), id_(id), gamePrefs_(std::move(gamePrefs)) {
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{programs_.rooms, "--port", "0",
                                                                          "--seat-grace",
                                                                          std::to_string(graceSeconds)},
                                                 path("rooms.out"), path("rooms.err"));
        auto until = Clock::now() + std::chrono::seconds(20);
        while (port_ == 0 && Clock::now() < until) {
            std::string line = readFile(path("rooms.out"));
            if (auto colon = line.rfind(':'); colon != std::string::npos && line.back() == '\n') {
                port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::string error;
        for (int side = 0; side < 2; ++side) {
            proxies_[side] =
                port_ ? FaultProxy::start(port_, 0, faults, 100u * id + side + 1, error) : nullptr;
        }
    }
    ~OnlinePair() {
        games_[0].reset();
        games_[1].reset();
        if (server_) {
            server_->signal(SIGTERM);
            server_->wait(10);
        }
    }

    bool ready() const { return port_ != 0 && proxies_[0] && proxies_[1]; }
    std::string name(int side) const { return (side == 0 ? "Host" : "Guest") + std::to_string(id_); }

    // The host first; the guest once the host has opened the room it will find (over a slow link
    // the room takes a few round trips to exist).
    void start(int matchSeconds, double runSeconds) {
        startHost(matchSeconds, runSeconds);
        startGuest(matchSeconds, runSeconds);
    }
    void startHost(int matchSeconds, double runSeconds) { launch(0, matchSeconds, runSeconds); }
    bool hostOpenedRoom() const { return logged(0, "join random room failed"); }
    void startGuest(int matchSeconds, double runSeconds) {
        auto until = Clock::now() + std::chrono::seconds(30);
        while (!hostOpenedRoom() && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(kRoomOpens);
        launchGuest(matchSeconds, runSeconds);
    }
    // Without waiting: for a caller that waited for several hosts at once.
    void launchGuest(int matchSeconds, double runSeconds) { launch(1, matchSeconds, runSeconds); }
    // How long an opened room takes to exist on the server, over a slow link.
    static constexpr std::chrono::milliseconds kRoomOpens{1500};
    int wait(int side, double seconds) { return games_[side]->wait(seconds); }
    // Kills one game the hard way: no goodbye reaches the server.
    void kill(int side) {
        games_[side]->signal(SIGKILL);
        games_[side]->wait(10);
    }
    // Starts that side's game again on its stored profile, in scene, with more arguments.
    void restart(int side, int matchSeconds, double runSeconds, const std::string& scene,
                 std::vector<std::string> extra) {
        launch(side, matchSeconds, runSeconds, scene, std::move(extra));
    }
    std::filesystem::path file(const std::string& name) const { return path(name); }
    FaultProxy& proxy(int side) { return *proxies_[side]; }

    nlohmann::json match(int side) const {
        auto dump = nlohmann::json::parse(readFile(path(name(side) + ".json")), nullptr, false);
        return dump.is_discarded() ? nlohmann::json{} : dump["match"];
    }
    std::string log(int side) const { return readFile(path(name(side) + ".err")); }
    bool logged(int side, const std::string& line) const { return log(side).find(line) != std::string::npos; }
    // The other player leaving after the final whistle is normal; before it, it decided the match.
    bool lostTheOtherBeforeTheEnd(int side) const {
        const auto text = log(side);
        const auto left = text.find("other player disconnected");
        return left != std::string::npos && left < text.find("GAME IS FINISHED.");
    }
    // Waits until both games have logged line; false when they do not within the time.
    bool bothLog(const std::string& line, double seconds) const {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (logged(0, line) && logged(1, line)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

  private:
    std::filesystem::path path(const std::string& file) const {
        return folder_ / (std::to_string(id_) + "-" + file);
    }
    void launch(int side, int matchSeconds, double runSeconds, const std::string& scene = "Login-c#",
                std::vector<std::string> extra = {}) {
        const std::string who = name(side);
        std::vector<std::string> args = withPrefs(
            std::vector<std::string>{programs_.game, "--headless",
                                     "--scene",      scene,
                                     "--autoplay",   "--until-finished",
                                     "--rooms",      "127.0.0.1:" + std::to_string(proxies_[side]->port()),
                                     "--data-dir",   path(who).string(),
                                     "--seconds",    std::to_string(runSeconds),
                                     "--dump-state", path(who + ".json").string(),
                                     "--pref",       "GameMode=3",
                                     "--pref",       "IsOnline=1",
                                     "--pref",       "OnlineGameTime=" + std::to_string(matchSeconds),
                                     "--pref",       "PlayerFlag=" + std::to_string(3 + side),
                                     "--pref-text",  "PlayerName=" + who});
        args.insert(args.end(), extra.begin(), extra.end());
        games_[side] = std::make_unique<ChildProcess>(args, path(who + ".out"), path(who + ".err"));
    }
    std::vector<std::string> withPrefs(std::vector<std::string> args) const {
        for (const auto& pref : gamePrefs_) {
            args.insert(args.end(), {"--pref", pref});
        }
        return args;
    }

    OnlinePrograms programs_;
    std::filesystem::path folder_;
    int id_;
    std::vector<std::string> gamePrefs_;
    std::unique_ptr<ChildProcess> server_;
    std::uint16_t port_ = 0;
    std::unique_ptr<FaultProxy> proxies_[2];
    std::unique_ptr<ChildProcess> games_[2];
};

// Starts every pair's host, then, once all have opened their rooms, every guest.
inline void startAll(const std::vector<std::unique_ptr<OnlinePair>>& pairs, int matchSeconds,
                     double runSeconds) {
    for (const auto& pair : pairs) {
        pair->startHost(matchSeconds, runSeconds);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (
        std::chrono::steady_clock::now() < until &&
        !std::all_of(pairs.begin(), pairs.end(), [](const auto& pair) { return pair->hostOpenedRoom(); })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(OnlinePair::kRoomOpens);
    for (const auto& pair : pairs) {
        pair->launchGuest(matchSeconds, runSeconds);
    }
}

// The scorers by side, "1" or "2" a goal: "Player" on one device is "Opponent" on the other.
inline std::string goalSides(const nlohmann::json& match, bool server) {
    std::string sides;
    for (const auto& goal : match["goals"]) {
        sides += (goal["by"] == "Player") == server ? '1' : '2';
    }
    return sides;
}
