/*
 * A second thread wakes once per limit and compares the beat count with the one it saw before; an
 * unchanged count ends the process.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace soak {

// The thread starts here and uses the other members at once, so thread_ must stay declared last.
Watchdog::Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void Watchdog::doing(std::string what) {
    std::lock_guard lock(mutex_);
    doing_ = std::move(what);
}

void Watchdog::watch() {
    std::unique_lock lock(mutex_);
    unsigned long long seen = beats_.load();
    // A hang is noticed after one to two limits, since beats are compared only on waking.
    while (!stop_.wait_for(lock, limit_, [this] { return stopping_; })) {
        const unsigned long long now = beats_.load();
        if (now == seen) {
            std::fprintf(stderr, "soak: FAULT hang: no frame for %lld s while %s\n",
                         static_cast<long long>(limit_.count()), doing_.c_str());
            std::fflush(stderr);
            std::abort();
        }
        seen = now;
    }
}

} // namespace soak
