#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace soak {

// Ends the process when the game stops producing frames: every frame beats, and a beat
// missing for longer than the limit is a hang. It prints what the game was doing and
// aborts, so the run fails (and a sanitizer build shows the stacks of every thread).
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void beat() { beats_.fetch_add(1, std::memory_order_relaxed); }
    // What the game is doing, for the message of a hang.
    void doing(std::string what);

private:
    void watch();

    std::chrono::seconds limit_;
    std::atomic<unsigned long long> beats_{0};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::string doing_;
    std::thread thread_;
};

} // namespace soak
