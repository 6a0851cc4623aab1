/*
 * Relays UDP packets between local clients and a local server while applying loss, delay,
 * duplication and cuts decided by the fault rules. A single thread polls the listening socket and
 * one upstream socket per client, so the server sees each client under its own port and replies
 * find their way back. Each packet received gets zero or more send times and waits in a queue
 * ordered by time until it is due. Other threads may change the faults, start a cut or read the
 * counts, sharing the rules and counters with that thread under a mutex.
 */
#include "services/netfault/FaultProxy.h"

#include "services/netfault/FaultRules.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <queue>
#include <vector>

namespace {

// Send times and cut ends are all measured on this clock, so a change of the system time does not
// shift them.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A UDP socket bound to 127.0.0.1:port; -1 when it cannot be.
int boundSocket(std::uint16_t port) {
    // Non-blocking, so that a receive which finds nothing after poll returns an error instead of
    // stalling the relay thread.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address = loopback(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Tells which port the system chose when the socket was bound to port 0.
std::uint16_t portOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

std::uint64_t keyOf(const sockaddr_in& address) {
    return (std::uint64_t{address.sin_addr.s_addr} << 16) | address.sin_port;
}

} // namespace

// Takes over listenFd and closes it on destruction, along with the client sockets.
class FaultProxy::Relay {
  public:
    Relay(int listenFd, std::uint16_t serverPort, const Faults& faults, std::uint32_t seed)
        : listen_(listenFd), server_(loopback(serverPort)), rules_(faults, seed), thread_([this] { run(); }) {
    }

    ~Relay() {
        // The thread must have ended before the sockets close, since it polls and sends on them.
        // Packets still waiting are discarded.
        stop_ = true;
        thread_.join();
        for (const auto& [key, client] : clients_) {
            ::close(client.upstream);
        }
        ::close(listen_);
    }

    void setFaults(const Faults& faults) {
        std::lock_guard lock(mutex_);
        // Applies to packets scheduled from now on; those already queued keep their send times.
        rules_.setFaults(faults);
    }
    void cut(double seconds) {
        std::lock_guard lock(mutex_);
        // A cut of 2.5 seconds started at clock time 100 lasts until 102.5.
        rules_.cutUntil(steadySeconds() + seconds);
    }
    Counts counts() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }

  private:
    struct Client {
        sockaddr_in address;
        int upstream = -1; // the socket the server sees for this client
    };
    struct Pending {
        double at = 0;
        int fd = -1;
        sockaddr_in to{};
        std::vector<std::uint8_t> bytes;
        // Together with std::greater this puts the earliest send time on top of the queue.
        bool operator>(const Pending& other) const { return at > other.at; }
    };

    void run() {
        std::vector<std::uint8_t> buffer(65536);
        while (!stop_) {
            // Rebuilt each round so that new clients are included. Index 0 is the listening socket
            // and has no owner; the other indexes match in both lists.
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            std::vector<const Client*> owners{nullptr};
            for (const auto& [key, client] : clients_) {
                fds.push_back({client.upstream, POLLIN, 0});
                // Stays valid while clientFor adds entries in the loop below, because std::map
                // does not move its elements and none are erased while the thread runs.
                owners.push_back(&client);
            }
            ::poll(fds.data(), fds.size(), 1);
            // Poll waits at most 1 ms, so a stop request or a due packet is noticed even without
            // traffic. One packet is read per socket and round; more waiting packets make the next
            // poll return at once.
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) {
                    continue;
                }
                sockaddr_in from{};
                socklen_t size = sizeof from;
                ssize_t got = ::recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &size);
                // A result of 0 is a valid empty datagram and is relayed like the others.
                if (got < 0) {
                    continue;
                }
                std::vector<std::uint8_t> bytes(buffer.begin(), buffer.begin() + got);
                if (i == 0) {
                    const Client* client = clientFor(from);
                    if (client) {
                        relay(client->upstream, server_, std::move(bytes));
                    }
                } else {
                    relay(listen_, owners[i]->address, std::move(bytes));
                }
            }
            sendDue();
        }
    }

    const Client* clientFor(const sockaddr_in& from) {
        auto key = keyOf(from);
        if (auto found = clients_.find(key); found != clients_.end()) {
            return &found->second;
        }
        // Port 0 lets the system pick a free port. If that fails, the packet is lost uncounted and
        // the client's next packet tries again.
        int upstream = boundSocket(0);
        if (upstream < 0) {
            return nullptr;
        }
        return &clients_.emplace(key, Client{from, upstream}).first->second;
    }

    void relay(int fd, const sockaddr_in& to, std::vector<std::uint8_t> bytes) {
        std::vector<double> times;
        {
            std::lock_guard lock(mutex_);
            times = rules_.schedule(steadySeconds());
            // No send time means a loss. Two times, say 10.00 and 10.02, count as one forwarded
            // and one duplicated.
            if (times.empty()) {
                ++counts_.dropped;
            } else {
                counts_.forwarded += 1;
                counts_.duplicated += times.size() - 1;
            }
        }
        for (double at : times) {
            pending_.push(Pending{at, fd, to, bytes});
        }
    }

    void sendDue() {
        const double now = steadySeconds();
        while (!pending_.empty() && pending_.top().at <= now) {
            // Refers into the queue, so the pop must come after the last use.
            const Pending& due = pending_.top();
            // Packets already on their way when a cut starts are lost with it.
            bool cut = false;
            {
                std::lock_guard lock(mutex_);
                cut = rules_.isCut(now);
            }
            if (!cut) {
                ::sendto(due.fd, due.bytes.data(), due.bytes.size(), 0,
                         reinterpret_cast<const sockaddr*>(&due.to), sizeof due.to);
            }
            pending_.pop();
        }
    }

    int listen_;
    sockaddr_in server_;
    mutable std::mutex mutex_; // guards rules_ and counts_
    FaultRules rules_;
    Counts counts_;
    std::map<std::uint64_t, Client> clients_; // only the thread touches these two
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending_;
    std::atomic<bool> stop_{false};
    std::thread thread_; // last, so it starts once everything above exists
};

std::unique_ptr<FaultProxy> FaultProxy::start(std::uint16_t serverPort, std::uint16_t listenPort,
                                              const Faults& faults, std::uint32_t seed, std::string& error) {
    int fd = boundSocket(listenPort);
    if (fd < 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(listenPort) + ": " + std::strerror(errno);
        return nullptr;
    }
    // Read back because listenPort may be 0; the relay owns the socket from the next line on.
    std::uint16_t port = portOf(fd);
    std::unique_ptr<FaultProxy> proxy(new FaultProxy(std::make_unique<Relay>(fd, serverPort, faults, seed)));
    proxy->port_ = port;
    return proxy;
}

FaultProxy::FaultProxy(std::unique_ptr<Relay> relay) : relay_(std::move(relay)) {}

FaultProxy::~FaultProxy() = default;

void FaultProxy::setFaults(const Faults& faults) {
    relay_->setFaults(faults);
}

void FaultProxy::cut(double seconds) {
    relay_->cut(seconds);
}

FaultProxy::Counts FaultProxy::counts() const {
    return relay_->counts();
}
