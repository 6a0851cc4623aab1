/*
 * Turns each packet into a list of send times, drawing on a seeded generator; an empty list means
 * the packet is lost.
 */
#include "services/netfault/FaultRules.h"

#include <algorithm>

FaultRules::FaultRules(const FaultProxy::Faults& faults, std::uint32_t seed)
    : faults_(faults), random_(seed) {}

bool FaultRules::chance(double share) {
    return share > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < share;
}

double FaultRules::delaySeconds() {
    double jitter = faults_.jitterMs > 0
                        ? std::uniform_real_distribution<double>(-faults_.jitterMs, faults_.jitterMs)(random_)
                        : 0;
    // Jitter larger than the delay could send a packet into the past, so the sum stops at 0.
    return std::max(0.0, faults_.delayMs + jitter) / 1000;
}

std::vector<double> FaultRules::schedule(double now) {
    if (isCut(now) || chance(faults_.loss)) {
        return {};
    }
    double at = now + delaySeconds();
    if (chance(faults_.reorder)) {
        // With 50 ms delay and 10 ms jitter a held packet leaves after 80 ms, an ordinary one
        // within 60.
        at = now + (faults_.delayMs + faults_.jitterMs + kReorderHoldMs) / 1000;
    }
    std::vector<double> times{at};
    if (chance(faults_.duplicate)) {
        times.push_back(now + delaySeconds());
    }
    return times;
}
