/*
 * Starts a redis-server on a loopback port picked by the kernel and blocks in the constructor
 * until it answers a PING or the attempts run out. Callers check ready() before they use the port
 * or URL. The server lives as long as the object, because the ChildProcess it holds kills it on
 * destruction.
 */
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

// A redis-server of the test's own on a free loopback port, without persistence.
class RedisProcess {
  public:
    RedisProcess() {
        // The port is free only when it is picked, and another process can take it before the
        // server binds it, so each attempt picks a new one.
        for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
            port_ = freePort();
            process_ = std::make_unique<ChildProcess>(
                std::vector<std::string>{"redis-server", "--port", std::to_string(port_), "--bind",
                                         "127.0.0.1", "--save", "", "--appendonly", "no", "--dir",
                                         folder_.path().string()},
                folder_.path() / "redis.out", folder_.path() / "redis.err");
            // 250 polls with 20 ms pauses give a server about 5 seconds to answer; a failed spawn
            // skips the polling.
            for (int i = 0; i < 250 && !ready_ && process_->started(); ++i) {
                ready_ = answersPing();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    bool ready() const { return ready_; }
    int port() const { return port_; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    std::string log() const { return readFile(folder_.path() / "redis.out"); }

  private:
    static int freePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is still zero here, which asks the kernel for a free one; getsockname then
        // reads back which it chose.
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        return ntohs(address.sin_port);
    }

    bool answersPing() const {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        char answer[8] = {};
        // A refused connection ends the chain early and counts as not ready yet.
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  write(s, "PING\r\n", 6) == 6 && read(s, answer, 5) == 5 &&
                  std::string(answer, 5) == "+PONG";
        close(s);
        return ok;
    }

    TempFolder folder_;
    int port_ = 0;
    // Declared after folder_, so it is destroyed first and the server is gone before its working
    // folder.
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};
