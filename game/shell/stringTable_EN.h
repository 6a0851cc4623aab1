#pragma once

#include <map>
#include <string>
#include <string_view>

// The English texts of the game, by localisation key.
class stringTable_EN {
  public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // The text of a key; an unknown key gives the empty text and a warning in the log.
    static std::string getTranslated(std::string_view phrase);
    // The game's fixed texts.
    static const Table& entries();
    // The texts of the scenes' own labels (buttons, panels, banners), looked up after entries().
    static const Table& sceneEntries();
};
