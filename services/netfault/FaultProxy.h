#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A UDP proxy on loopback that makes a good network bad: packets between each client and the server
// behind it are dropped, delayed (with jitter), reordered and duplicated at set rates, and the link
// can be cut for a while. Every client source address gets a socket of its own towards the server,
// so the server sees each client as it would without the proxy. For tests and benchmarks.
class FaultProxy {
  public:
    // Applied to each packet in each direction.
    struct Faults {
        double loss = 0;      // share of packets dropped, 0..1
        double delayMs = 0;   // added to every packet
        double jitterMs = 0;  // the delay varies uniformly by up to this much either way
        double reorder = 0;   // share of packets held back behind the next one
        double duplicate = 0; // share of packets sent twice
    };
    struct Counts {
        std::uint64_t forwarded = 0;
        std::uint64_t dropped = 0; // lost or cut
        std::uint64_t duplicated = 0;
    };

    // Listens on 127.0.0.1:listenPort (0 for a free port) and forwards to server; none, with the
    // reason in error, when it cannot.
    static std::unique_ptr<FaultProxy> start(std::uint16_t serverPort, std::uint16_t listenPort,
                                             const Faults& faults, std::uint32_t seed, std::string& error);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    std::uint16_t port() const { return port_; }
    void setFaults(const Faults& faults);
    // Every packet in either direction is dropped for the next seconds.
    void cut(double seconds);
    Counts counts() const;

  private:
    class Relay; // the proxy's thread and sockets
    explicit FaultProxy(std::unique_ptr<Relay> relay);

    std::unique_ptr<Relay> relay_;
    std::uint16_t port_ = 0;
};
