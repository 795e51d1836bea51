#pragma once

#include "engine/Time.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// A resumable routine: a C++20 coroutine that a component starts and the scene resumes
// once its wait in game time is over. Write it as a member function:
//     Routine fadeOut() { co_await wait(0.3f); ... }
// and start it with startRoutine(fadeOut()). It runs at once up to its first wait, is
// owned by its component and ends with it (or when its object is deactivated).
class Routine {
public:
    struct promise_type {
        const Time* clock = nullptr;
        double wakeTime = 0.0;
        std::uint64_t suspendFrame = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await wait(seconds): resume in the first frame at least that much game time later.
struct WaitForSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wakeTime = p.clock->timeExact() + seconds;
        p.suspendFrame = p.clock->frameCount();
    }
    void await_resume() const noexcept {}
};

inline WaitForSeconds wait(double seconds) { return {seconds}; }
// co_await nextFrame(): resume in the next frame.
inline WaitForSeconds nextFrame() { return {0.0}; }

} // namespace engine
