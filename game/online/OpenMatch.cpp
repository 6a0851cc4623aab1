/*
 * Saves the seat of the current online match as separate preference entries and rebuilds the
 * ticket from them in a later process. An expiry time stored beside the ticket decides whether it
 * still counts, and reading an expired ticket also erases it.
 */
#include "game/online/OpenMatch.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/WallClock.h"

#include <chrono>

using eng::PlayerPrefs;

namespace {

constexpr double kMarginSeconds = 60;

// The expiry is compared by a later process, so it needs wall-clock time rather than time counted
// from the start of the game.
long long wallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count();
}

} // namespace

// With 180 match seconds and 60 seconds of grace, the entry lasts 180 + 60 + 60 = 300 seconds from
// now. The grace itself is stored as a whole number, so a fraction is dropped.
void OpenMatch::remember(const SeatTicket& ticket, double matchSeconds) {
    PlayerPrefs::setString(prefkeys::OpenMatchRoom, ticket.room);
    PlayerPrefs::setInt(prefkeys::OpenMatchActor, ticket.actor);
    PlayerPrefs::setString(prefkeys::OpenMatchSecret, ticket.secret);
    PlayerPrefs::setInt(prefkeys::OpenMatchGrace, static_cast<int>(ticket.graceSeconds));
    PlayerPrefs::setString(
        prefkeys::OpenMatchUntil,
        std::to_string(wallSeconds() +
                       static_cast<long long>(matchSeconds + ticket.graceSeconds + kMarginSeconds)));
}

std::optional<SeatTicket> OpenMatch::stored() {
    if (!PlayerPrefs::hasKey(prefkeys::OpenMatchRoom) || !PlayerPrefs::hasKey(prefkeys::OpenMatchSecret)) {
        return std::nullopt;
    }
    long long until = 0;
    try {
        // stoll throws on text that is not a number or does not fit. The expiry then becomes 0,
        // which is long past, so the entry is forgotten below.
        until = std::stoll(PlayerPrefs::getString(prefkeys::OpenMatchUntil));
    } catch (const std::exception&) {
        until = 0;
    }
    if (wallSeconds() > until) {
        forget();
        return std::nullopt;
    }
    return SeatTicket{PlayerPrefs::getString(prefkeys::OpenMatchRoom),
                      PlayerPrefs::getInt(prefkeys::OpenMatchActor),
                      PlayerPrefs::getString(prefkeys::OpenMatchSecret),
                      static_cast<double>(PlayerPrefs::getInt(prefkeys::OpenMatchGrace))};
}

// The returning flag goes too, so a choice to return does not outlive the match it was made for.
void OpenMatch::forget() {
    for (const char* key :
         {prefkeys::OpenMatchRoom, prefkeys::OpenMatchActor, prefkeys::OpenMatchSecret,
          prefkeys::OpenMatchGrace, prefkeys::OpenMatchUntil, prefkeys::OpenMatchReturning}) {
        PlayerPrefs::deleteKey(key);
    }
}

bool OpenMatch::returning() {
    return PlayerPrefs::getInt(prefkeys::OpenMatchReturning) == 1;
}

void OpenMatch::setReturning(bool returning) {
    PlayerPrefs::setInt(prefkeys::OpenMatchReturning, returning ? 1 : 0);
}
