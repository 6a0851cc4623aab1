#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Behaviour;
using RoutineId = unsigned long long;

// A waiting routine: a coroutine owned by a behaviour that waits a frame, some seconds of
// scaled game time or until a condition, and resumes on the main loop after update.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits for. Every wait lasts at least until the next frame.
    struct Wait {
        enum class Kind { Frame, ScaledSeconds, RealSeconds, Condition, Child } kind = Kind::Frame;
        double until = 0; // clock value for the two timed kinds
        std::function<bool()> condition;
        std::shared_ptr<const bool> childDone;
    };

    struct promise_type {
        Wait wait;
        Behaviour* owner = nullptr;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // `co_await child()` inside a routine runs the child under the same owner and waits for its end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

  private:
    friend struct ChildAwaiter;
    static bool suspendForChild(promise_type& parent, Routine child);
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_{};
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent) { return suspendForChild(parent.promise(), std::move(child)); }
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

namespace detail {
struct WaitAwaiter {
    Routine::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resume on the next frame.
detail::WaitAwaiter nextFrame();
// Resume after this many seconds of scaled game time (time scale 0 freezes the wait).
detail::WaitAwaiter waitSeconds(float seconds);
// Resume after this many seconds of unscaled time.
detail::WaitAwaiter waitSecondsRealtime(float seconds);
// Resume on the first frame at which the condition holds.
detail::WaitAwaiter waitUntil(std::function<bool()> condition);

} // namespace eng
