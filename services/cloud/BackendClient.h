#pragma once

#include "services/cloud/BackendError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The game back-end as the game reaches it: JSON calls answered on the main loop, the session
// ticket of the last login sent with every later call.
class BackendClient {
  public:
    // Exactly one of the two is set.
    using Done = std::function<void(const nlohmann::json* answer, const BackendError* error)>;
    // Starts a back-end inside this process when the configured one does not answer; returns its
    // address, or empty when it could not.
    using Fallback = std::function<std::string()>;

    static void setAddress(std::string baseUrl);
    static const std::string& address();
    // Tried once, on the first call that finds nobody at the address.
    static void setFallback(Fallback fallback);
    static void setTicket(std::string ticket);
    static bool hasTicket();
    static void call(const char* path, nlohmann::json body, Done done);
    // Forgets the ticket and the fallback (logout, tests).
    static void reset();

  private:
    static void send(const std::string& path, std::string body, Done done, bool mayFallBack);

    static inline std::string address_ = "http://127.0.0.1:8420";
    static inline std::string ticket_;
    static inline Fallback fallback_;
};
