#pragma once

#include <string>

// What a member needs to take its seat back after its link broke, even from a restarted process:
// the room, its actor number and the secret the server gave only to it.
struct SeatTicket {
    std::string room;
    int actor = 0;
    std::string secret;
    double graceSeconds = 0; // how long the server keeps the seat once the link is broken

    bool operator==(const SeatTicket&) const = default;
};
