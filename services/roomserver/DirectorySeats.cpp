/*
 * The directory decides which room a player goes to, and the local registry does the actual
 * seating. A random join or a redeemed token ends in seatHere, which opens the room for its first
 * arrival and joins it for later ones. local_ remembers, per directory id, the registry lobby and
 * the count to compare against; sync reports differences when a peer leaves and on each beat. If
 * the directory gives no answer, rooms are opened and joined under the bare game version and stay
 * out of both maps.
 */
#include "services/roomserver/DirectorySeats.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

DirectorySeats::DirectorySeats(RoomRegistry& rooms, std::unique_ptr<RoomDirectory> directory)
    : rooms_(rooms), directory_(std::move(directory)) {}

DirectorySeats::~DirectorySeats() {
    // Runs in the destructor's body, while directory_ still exists.
    directory_->withdraw();
}

std::string DirectorySeats::lobbyOf(const std::string& gameVersion, const std::string& room) {
    // The separator keeps pairs apart: without it, version "1" with room "23" and version "12"
    // with room "3" would share a lobby.
    return gameVersion + '\n' + room;
}

DirectorySeats::Outcome DirectorySeats::joinRandom(RoomPeer& peer, const std::string& nickname,
                                                   const RealtimeTable& properties,
                                                   const std::string& gameVersion) {
    auto seat = directory_->claimSeat(gameVersion, 2);
    if (!seat) {
        // Redis is out of reach: this server's own rooms opened meanwhile are still found.
        eng::Log::warning("Rooms: the room directory could not be asked: " + directory_->lastError());
        return {rooms_.joinRandomRoom(peer, nickname, properties, gameVersion), std::nullopt};
    }
    // A token means the seat is on another server and the client must show it there; an empty one
    // means the room belongs here.
    if (!seat->token.empty()) {
        eng::Log::info(eng::cat("Rooms: sending a player to ", seat->address, " for ", seat->room));
        return {std::nullopt, wire::Redirect{seat->address, seat->token}};
    }
    return seatHere(peer, nickname, properties, seat->room, gameVersion, seat->size);
}

DirectorySeats::Outcome DirectorySeats::takeSeat(RoomPeer& peer, const std::string& nickname,
                                                 const RealtimeTable& properties,
                                                 const std::string& gameVersion, const std::string& token) {
    auto arrival = directory_->arrive(token);
    if (!arrival) {
        eng::Log::warning("Rooms: a seat token that no room here holds was shown");
        return {};
    }
    if (arrival->lobby != gameVersion) {
        eng::Log::warning("Rooms: a seat was claimed by another game version");
        if (auto here = local_.find(arrival->room); here != local_.end()) {
            sync(here, rooms_.membersByLobby());
        } else {
            // No room with this id is open here, so nobody sits in it.
            directory_->occupancy(arrival->room, 0);
        }
        return {};
    }
    return seatHere(peer, nickname, properties, arrival->room, gameVersion, arrival->size);
}

DirectorySeats::Outcome DirectorySeats::seatHere(RoomPeer& peer, const std::string& nickname,
                                                 const RealtimeTable& properties, const std::string& room,
                                                 const std::string& gameVersion, int size) {
    auto found = local_.find(room);
    std::optional<RealtimeRoom> joined;
    if (found == local_.end()) {
        // The first to arrive opens it, whoever the directory placed it for.
        std::string lobby = lobbyOf(gameVersion, room);
        // A size the registry would not accept is replaced by 2.
        joined = rooms_.createRoom(peer, nickname, properties, RoomRegistry::validRoomSize(size) ? size : 2,
                                   lobby);
        // The registry's own name is stored now, because joined->name is overwritten below; found
        // is set so that the rest works the same for a new room and an old one.
        found = local_.emplace(room, LocalRoom{lobby, joined->name, 0}).first;
    } else {
        // The lobby holds this one room, so the random join can only land there.
        joined = rooms_.joinRandomRoom(peer, nickname, properties, found->second.lobby);
    }
    if (!joined) {
        sync(found, rooms_.membersByLobby()); // the directory thought a seat was free
        return {};
    }
    // Stored without a call to the directory; sync speaks up once the registry's count differs
    // from this.
    found->second.members = joined->memberCount();
    roomOf_[&peer] = room;
    joined->name = room; // one name for the room across every server
    return {std::move(joined), std::nullopt};
}

RealtimeRoom DirectorySeats::createRoom(RoomPeer& creator, const std::string& nickname,
                                        const RealtimeTable& properties, int maxPlayers,
                                        const std::string& gameVersion) {
    // The id has to come first, since the registry lobby is built from it.
    auto room = directory_->openRoom(gameVersion, maxPlayers);
    if (!room) {
        // Redis is out of reach: the room still opens, only this server's players can find it.
        eng::Log::warning("Rooms: a room opened outside the directory: " + directory_->lastError());
        return rooms_.createRoom(creator, nickname, properties, maxPlayers, gameVersion);
    }
    std::string lobby = lobbyOf(gameVersion, *room);
    RealtimeRoom created = rooms_.createRoom(creator, nickname, properties, maxPlayers, lobby);
    local_.emplace(*room, LocalRoom{lobby, created.name, 1});
    roomOf_[&creator] = *room;
    created.name = *room;
    return created;
}

void DirectorySeats::left(const RoomPeer& peer) {
    auto seated = roomOf_.find(&peer);
    if (seated == roomOf_.end()) {
        return;
    }
    // The room may already be gone from local_ if an earlier sync found it empty. The peer's entry
    // is erased last because its text is the key looked up here.
    if (auto room = local_.find(seated->second); room != local_.end()) {
        sync(room, rooms_.membersByLobby());
    }
    roomOf_.erase(seated);
}

// A lobby missing from counts has no members. With 2 last told and 1 counted, the directory hears
// 1; at 0 the entry is erased too, so the caller must not use the iterator afterwards.
void DirectorySeats::sync(std::unordered_map<std::string, LocalRoom>::iterator room,
                          const std::unordered_map<std::string, int>& counts) {
    auto count = counts.find(room->second.lobby);
    int members = count == counts.end() ? 0 : count->second;
    if (members != room->second.members) {
        directory_->occupancy(room->first, members);
        room->second.members = members;
    }
    if (members == 0) {
        local_.erase(room);
    }
}

std::string DirectorySeats::registryName(const std::string& shown) const {
    auto room = local_.find(shown);
    // A name not in local_ is returned unchanged, which suits rooms opened outside the directory,
    // as they are shown under their registry name.
    return room == local_.end() ? shown : room->second.registryName;
}

void DirectorySeats::tick(double now, int load) {
    if (now < nextBeat_) {
        return;
    }
    // Counted from now rather than from the missed time, so a late call causes one beat and no
    // burst. With heartbeatMs at 2500 the next is due 2.5 seconds on.
    nextBeat_ = now + directory_->settings().heartbeatMs / 1000.0;
    auto counts = rooms_.membersByLobby();
    for (auto room = local_.begin(); room != local_.end();) {
        // The iterator moves on before sync runs, since sync may erase the room; erasing from an
        // unordered_map leaves the other iterators valid.
        sync(room++, counts);
    }
    bool reached = directory_->heartbeat(load);
    // Logs only when the state changes, so a long outage gives one warning instead of one per
    // beat.
    if (reached != reachable_) {
        if (reached) {
            eng::Log::info("Rooms: the room directory is reachable again");
        } else {
            eng::Log::warning("Rooms: the room directory cannot be reached: " + directory_->lastError());
        }
        reachable_ = reached;
    }
}
