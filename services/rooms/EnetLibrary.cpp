/*
 * Starts ENet once under a call_once guard and hands later callers the same stored result, and
 * reads a steady clock as fractional seconds.
 */
#include "services/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

namespace enetlib {

bool initialise() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace enetlib
