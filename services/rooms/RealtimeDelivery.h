#pragma once

#include <cstdint>

// How an event travels. Reliable events arrive once and in order; sequenced ones may be lost but
// never arrive after a newer one, which suits streamed motion: a late position is worth nothing
// and must not hold back the turn messages behind it.
enum class RealtimeDelivery : std::uint8_t {
    Reliable,
    UnreliableSequenced,
};
