#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// A program run as a child process with its standard output on a pipe, for the
// benchmarks that measure the game from outside: when it first prints, how much processor
// time it takes, how much memory it peaks at.
class ChildProcess {
public:
    // Starts `argv` with `environment` added to (or replacing in) this process's own;
    // standard error goes to /dev/null unless `keepErrors`.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 bool keepErrors = false);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool started() const { return pid_ > 0; }
    Clock::time_point startTime() const { return start_; }

    // Waits for `marker` in the standard output, at most `timeout`; the time it was seen.
    std::optional<Clock::time_point> waitFor(const std::string& marker, std::chrono::duration<double> timeout);
    // User and system time of every thread so far, in seconds (from /proc).
    double cpuSeconds() const;
    // Waits for the end (killing it after `timeout`); false when it had to be killed.
    bool finish(std::chrono::duration<double> timeout);
    // Ends it now.
    void kill();
    // After the end: the peak resident memory in KiB and the exit status.
    long peakKiB() const { return peakKiB_; }
    int exitStatus() const { return status_; }

private:
    void reap(int options);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string seen_;
    Clock::time_point start_;
    long peakKiB_ = 0;
    int status_ = -1;
    bool reaped_ = false;
};

double median(std::vector<double> values);

} // namespace bench
