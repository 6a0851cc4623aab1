// Any bytes as one packet from a room server to a client: the client's decoder must never crash,
// and whatever it accepts must encode to bytes it reads the same way.
#include "services/rooms/RoomMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto message = wire::decodeServer(std::span<const std::uint8_t>(data, size));
    if (message) {
        auto bytes = wire::encode(*message);
        auto again = wire::decodeServer(bytes);
        if (!again || wire::encode(*again) != bytes) {
            std::abort();
        }
    }
    return 0;
}
