#pragma once

// The one place the game asks for the profile to be uploaded to the cloud after a change to the
// economy (a match's pay, a purchase, a pack, an upgrade).
class CloudSave {
  public:
    // Uploads the whole profile and the "xp" statistic when the player is logged in; otherwise the
    // device keeps the values and the next upload after a login carries them. Nobody waits for the
    // answer: the requester logs it.
    static void saveProfile();
};
