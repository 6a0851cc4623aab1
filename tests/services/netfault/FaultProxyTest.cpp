// The proxy between a client socket and an echoing server socket on loopback.
#include "services/netfault/FaultProxy.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

// The port stays zero, so bind picks a free one and sockets opened side by side do not collide;
// portOf asks the socket which number it was given. Both the echo server and the clients get their
// sockets here.
int udpSocket() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

std::uint16_t portOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Sends every packet back to where it came from, so the server side sees the proxy's socket.
class EchoServer {
  public:
    EchoServer() : fd_(udpSocket()), thread_([this] { run(); }) {}
    ~EchoServer() {
        // The order matters: the flag ends the loop in run, join waits for the thread to leave it,
        // and the descriptor is closed after that, when no poll or recvfrom can still be using it.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return portOf(fd_); }
    std::set<std::uint16_t> senders() {
        // The set is filled on the echo thread, so the test thread takes the lock and gets a copy
        // that later packets cannot change.
        std::lock_guard lock(mutex_);
        return senders_;
    }

  private:
    void run() {
        char buffer[2048];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 5 ms timeout lets the loop look at stop_ again when no packet comes; a plain
            // blocking recvfrom would leave the destructor waiting in join.
            if (::poll(&p, 1, 5) <= 0) {
                continue;
            }
            sockaddr_in from{};
            socklen_t size = sizeof from;
            ssize_t got =
                ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got > 0) {
                {
                    std::lock_guard lock(mutex_);
                    senders_.insert(ntohs(from.sin_port));
                }
                ::sendto(fd_, buffer, static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), size);
            }
        }
    }
    int fd_;
    std::mutex mutex_;
    std::set<std::uint16_t> senders_;
    std::atomic<bool> stop_{false};
    // Declared last because members are initialised in this order and the thread enters run at
    // once: the socket, mutex, set and flag have to exist by then.
    std::thread thread_;
};

// Sends count numbered packets through the proxy and collects the echoes that come back within
// the wait.
std::multiset<int> roundTrip(int client, std::uint16_t proxyPort, int first, int count) {
    // Waits the full 500 ms even when the echoes are already back, so an empty result means that
    // nothing arrived in that time, and surplus copies are counted too.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(proxyPort);
    for (int i = first; i < first + count; ++i) {
        std::string text = std::to_string(i);
        ::sendto(client, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // A multiset ignores the order of arrival but keeps repeats, so a number that comes back four
    // times has a count of 4.
    std::multiset<int> back;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char buffer[64];
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            back.insert(std::stoi(std::string(buffer, static_cast<size_t>(got))));
        }
    }
    return back;
}

} // namespace

TEST(FaultProxyTest, ACleanLinkCarriesEveryPacketBothWaysAndACutCarriesNone) {
    EchoServer server;
    std::string error;
    auto proxy = FaultProxy::start(server.port(), 0, {}, 1, error);
    ASSERT_TRUE(proxy) << error;
    int client = udpSocket();
    EXPECT_EQ(roundTrip(client, proxy->port(), 0, 50).size(), 50u);

    proxy->cut(0.3);
    // The 20 packets go out right after the cut begins, and roundTrip then waits 500 ms, longer
    // than the 0.3 s cut, so the next round starts on an open link.
    EXPECT_TRUE(roundTrip(client, proxy->port(), 100, 20).empty());
    EXPECT_EQ(roundTrip(client, proxy->port(), 200, 20).size(), 20u) << "the link is back after the cut";
    // The count is 20 and not 40 because the cut packets never reached the server, which therefore
    // had no echoes to lose on the way back.
    EXPECT_EQ(proxy->counts().dropped, 20u);
    ::close(client);
}

TEST(FaultProxyTest, EachClientReachesTheServerFromASocketOfItsOwn) {
    EchoServer server;
    std::string error;
    auto proxy = FaultProxy::start(server.port(), 0, {}, 1, error);
    ASSERT_TRUE(proxy) << error;
    int a = udpSocket();
    int b = udpSocket();
    EXPECT_EQ(roundTrip(a, proxy->port(), 0, 5), (std::multiset<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(roundTrip(b, proxy->port(), 10, 5), (std::multiset<int>{10, 11, 12, 13, 14}));
    // Ten packets from two clients show up under two source ports: a client keeps its socket
    // across its five packets, and the two clients do not share one.
    EXPECT_EQ(server.senders().size(), 2u);
    ::close(a);
    ::close(b);
}

TEST(FaultProxyTest, DuplicatesArriveTwiceAndLossesNotAtAll) {
    EchoServer server;
    std::string error;
    auto proxy = FaultProxy::start(server.port(), 0, {0, 0, 0, 0, 1}, 1, error);
    ASSERT_TRUE(proxy) << error;
    int client = udpSocket();
    // Duplicated on the way there and on the way back: four copies each.
    auto back = roundTrip(client, proxy->port(), 0, 3);
    EXPECT_EQ(back.count(0), 4u);
    // The new faults replace the old set on the running proxy. Fields left out of the braces are
    // zero, so duplication ends as total loss begins.
    proxy->setFaults({1});
    EXPECT_TRUE(roundTrip(client, proxy->port(), 10, 10).empty());
    ::close(client);
}
