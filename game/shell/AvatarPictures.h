#pragma once

#include <functional>
#include <memory>

namespace eng {
class Texture;
}

// The two profile pictures a run shows, this player's and the online opponent's: each downloaded once
// from the address the login state holds, and kept there for the next screen.
class AvatarPictures {
  public:
    enum class Whose { Mine, Opponent };
    using Show = std::function<void(const std::shared_ptr<eng::Texture>&)>;

    // Shows the picture at once when it is here, or once it has arrived while `life` still lives.
    // Without an address, or when the download fails, nothing is shown: the caller keeps its own
    // placeholder.
    static void fetch(Whose whose, Show show, std::weak_ptr<const void> life);
};
