#pragma once

#include "services/rooms/SeatTicket.h"

#include <optional>

// The online match this device is in, kept in the preference store so that a game process that
// was stopped or crashed can find it again and take its seat back. Forgotten when the match ends,
// when the player declines to return, or when its time has passed.
class OpenMatch {
  public:
    // Kept while the match can still be going: its clock, plus the seat's grace, plus a margin.
    static void remember(const SeatTicket& ticket, double matchSeconds);
    static std::optional<SeatTicket> stored();
    static void forget();

    // Set by the menu when the player chooses to return; the lobby and the match read it.
    static bool returning();
    static void setReturning(bool returning);
};
