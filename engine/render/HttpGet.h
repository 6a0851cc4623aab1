#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace eng {

// A plain HTTP/1.1 GET over a socket (http:// only), bounded in size and time. Blocking; meant for
// worker threads.
class HttpGet {
  public:
    struct Limits {
        std::size_t maxBodyBytes = 4u << 20;
        std::chrono::milliseconds timeout{10000}; // connect, send and receive together
    };
    struct Url {
        std::string host;
        std::string port = "80";
        std::string path = "/";
    };
    struct Response {
        int status = 0;
        std::vector<std::uint8_t> body;
    };

    // Rejects other schemes, user info, and anything that could break out of the request line.
    static std::optional<Url> parseUrl(const std::string& url, std::string& error);
    // A response with status 200 and its body; nullopt and the reason otherwise (other statuses,
    // limits, time-out, a stop request).
    static std::optional<Response> fetch(const std::string& url, const Limits& limits, std::string& error,
                                         std::stop_token stop = {});
};

} // namespace eng
