#pragma once

#include "services/netfault/FaultProxy.h"

#include <cstdint>
#include <random>
#include <vector>

// What happens to one packet: the times (seconds, on the caller's clock) at which it goes out; none
// when it is lost or the link is cut, two when it is duplicated. Seeded, so a run repeats.
class FaultRules {
  public:
    // A reordered packet waits this much longer than the slowest ordinary one, so what follows
    // within that time overtakes it.
    static constexpr double kReorderHoldMs = 20;

    FaultRules(const FaultProxy::Faults& faults, std::uint32_t seed);

    void setFaults(const FaultProxy::Faults& faults) { faults_ = faults; }
    void cutUntil(double time) { cutUntil_ = time; }
    bool isCut(double now) const { return now < cutUntil_; }

    std::vector<double> schedule(double now);

  private:
    bool chance(double share);
    double delaySeconds();

    FaultProxy::Faults faults_;
    std::mt19937 random_;
    double cutUntil_ = 0;
};
