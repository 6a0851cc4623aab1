/*
 * Serves canned answers from a background thread while the test thread runs the client. The
 * constructor opens the socket and starts the thread; the destructor raises stopping_ and joins
 * it. Connections are handled one after another, and the threads share only stopping_, which is
 * atomic, and requests_, which mutex_ guards.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A one-thread HTTP server on 127.0.0.1 for download tests: each connection's request head goes to the
// handler, whose raw answer is sent back before closing. An empty answer keeps the connection silent
// until the client gives up or the server stops.
class LoopbackHttpServer {
  public:
    using Handler = std::function<std::string(const std::string& request)>;

    // The port in address is left at 0, so the system picks a free one and getsockname reads it
    // back. The socket already listens when the thread starts, so a client may connect as soon as
    // the constructor returns.
    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot open a loopback server");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackHttpServer() {
        // waitReadable looks at this flag at least every 20 ms, which lets join return. The socket
        // is closed only after the join, as the thread still polls it until then.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    // True also when the peer has hung up, since poll reports that too; the recv that follows then
    // returns 0 or an error. False only when the server is stopping.
    bool waitReadable(int fd) const {
        while (!stopping_) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    void serve() {
        while (waitReadable(listener_)) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                // Recorded before the answer goes out, so a client that has its answer can already
                // be found in requests().
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            // Runs on the server thread with the lock released, so a handler may call requests().
            std::string answer = handler_(request);
            if (answer.empty()) {
                // Silent until the client hangs up.
                while (waitReadable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
                }
            }
            for (size_t sent = 0; sent < answer.size();) {
                // send may take only part of the data, so the loop goes on from what was accepted.
                // MSG_NOSIGNAL turns a client that has already hung up into an error return
                // instead of a SIGPIPE that would end the test process.
                ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};
