#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// HTTP requests that never block the main loop: they run on worker threads and their answers
// are delivered between frames through the engine's service queue.
class AsyncHttp {
  public:
    struct Request {
        std::string method = "POST";
        std::string baseUrl; // "http://host:port"
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;
        std::string contentType = "application/json";
    };
    struct Answer {
        bool reached = false; // false: no answer at all (refused, timed out, bad address)
        int status = 0;
        std::string body;
        std::string location; // the Location header of a redirect
        std::string failure;  // why nothing was reached
    };
    using Done = std::function<void(const Answer&)>;

    static void send(Request request, Done done);
    // The same on the calling thread, for the few places that need the answer before going on.
    static Answer sendNow(const Request& request, std::chrono::milliseconds connectTimeout);
    // Requests queued or running.
    static std::size_t pending();
    // Waits for running requests and stops the workers; queued ones are dropped unanswered.
    static void shutdown();

  private:
    struct Job {
        Request request;
        Done done;
    };
    static void work();

    static inline std::mutex mutex_;
    static inline std::condition_variable wake_;
    static inline std::deque<Job> queue_;
    static inline std::vector<std::thread> workers_;
    static inline std::size_t running_ = 0;
    static inline bool stopping_ = false;
};
