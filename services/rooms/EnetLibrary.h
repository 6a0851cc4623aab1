#pragma once

// What the room client and the room server share of ENet.
namespace enetlib {

// Initialises ENet once per process; false when it cannot be.
bool initialise();
// A monotonic clock in seconds, for the service clock and time-outs.
double steadySeconds();

} // namespace enetlib
