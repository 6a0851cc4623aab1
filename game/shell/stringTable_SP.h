#pragma once

#include <map>
#include <string>
#include <string_view>

// The Spanish texts of the game, by localisation key.
class stringTable_SP {
  public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // The text of a key; an unknown key gives the empty text and a warning in the log.
    static std::string getTranslated(std::string_view phrase);
    static const Table& entries();
};
