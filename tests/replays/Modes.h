#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The recorded matches of tests/replays/modes.txt: a name and the options of the run that records it.
struct RecordedMode {
    std::string name;
    std::vector<std::string> options;

    // Besides these, the run's own data folder.
    static std::vector<std::string> commonOptions() {
        return {"--headless", "--seed", "7", "--autoplay", "--until-finished"};
    }

    static std::vector<RecordedMode> all() {
        std::vector<RecordedMode> modes;
        std::ifstream in(BRASSFIELD_REPLAY_DIR "/modes.txt");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            RecordedMode mode;
            if (!(words >> mode.name) || mode.name.starts_with('#')) {
                continue;
            }
            for (std::string word; words >> word;) {
                mode.options.push_back(word);
            }
            modes.push_back(std::move(mode));
        }
        return modes;
    }
};
