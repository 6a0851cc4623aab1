#pragma once

#include "engine/scene/Behaviour.h"
#include "game/shell/AvatarPictures.h"
#include "game/shell/interfaces/ServiceListener.h"

// A player's profile picture on a disc or quad, in place of its placeholder once it has arrived.
// With a side (the match's score board) it shows whoever plays that side online, side 1 being the
// room's master client, and hides outside online matches; without one, `whose` (the lobby).
class OnlineAvatar : public eng::Behaviour, public virtual Brassfield::Scripts::interfaces::ServiceListener {
  public:
    int side = 0;
    AvatarPictures::Whose whose = AvatarPictures::Whose::Mine;

    void start() override;
};
