#pragma once

#include "game/shell/TapScreen.h"

#include <filesystem>
#include <optional>
#include <string>

// The "Save replay" buttons of the result panel and the match summary: keep the match's recording
// in the data folder's "replays/saved" under a name with the date and the teams, where the oldest
// recordings are not removed, and show its path.
class ReplaySaver : public TapScreen {
  public:
    static constexpr const char* resultButton = "SaveReplayBtn";
    static constexpr const char* summaryButton = "SummarySaveReplayBtn";

    ReplaySaver() : TapScreen(tapstyles::ReplaySaver) {}
    void awake() override;

    // The saved copy of the last match recorded, or none with the reason in error.
    static std::optional<std::filesystem::path> saveLast(std::string& error);

  private:
    void save();
};
