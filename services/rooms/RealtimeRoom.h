#pragma once

#include "services/rooms/RealtimeValue.h"

#include <map>
#include <string>

// One member of a room as a device sees it.
struct RealtimeMember {
    int actorNumber = 0; // assigned by the room on joining, never reused within the room
    std::string nickname;
    RealtimeTable properties;
    bool isMasterClient = false;
    bool isLocal = false; // the member is the device that holds this view

    bool operator==(const RealtimeMember&) const = default;
};

// A copy of the room a device is in, as of the callbacks it has been given so far.
struct RealtimeRoom {
    std::string name;
    int maxPlayers = 0;
    std::map<int, RealtimeMember> members; // by actor number
    RealtimeTable properties;

    int memberCount() const { return static_cast<int>(members.size()); }

    const RealtimeMember* member(int actorNumber) const {
        auto found = members.find(actorNumber);
        return found == members.end() ? nullptr : &found->second;
    }

    const RealtimeMember* masterClient() const { return findMember(true); }
    // The first member that is not the master client.
    const RealtimeMember* firstNonMaster() const { return findMember(false); }

  private:
    const RealtimeMember* findMember(bool master) const {
        for (const auto& [actor, m] : members) {
            if (m.isMasterClient == master) {
                return &m;
            }
        }
        return nullptr;
    }
};
