#include "game/pitch/UnitContact.h"

namespace {
constexpr float kGoodShotSpeed = 20;
}

UnitContact UnitContact::of(const std::string& otherTag, bool sidesTurn, float moveSpeed) {
    UnitContact contact;
    if (otherTag == "Opponent") {
        contact.sound = Sound::Border;
        contact.remark = sidesTurn ? "UnitCollision" : nullptr;
    } else if (otherTag == "Player" || otherTag == "Border") {
        contact.sound = Sound::Border;
    } else if (otherTag == "ball") {
        contact.sound = Sound::Ball;
        contact.ball = true;
        if (sidesTurn) {
            contact.remark = moveSpeed >= kGoodShotSpeed ? "GoodShoot" : "BadShoot";
        }
    }
    return contact;
}
