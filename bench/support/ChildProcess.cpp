/*
 * Spawns a program with its output on a pipe, watches that pipe for a marker, and collects the
 * exit status and peak memory when the child is reaped. waitFor keeps what it reads in seen_,
 * while finish discards what it reads, so markers must be awaited before finish is called. Every
 * path that ends a child goes through reap, which sets reaped_ once; after that the process id is
 * no longer signalled, as the system may give it to another process.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bench {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           bool keepErrors) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        // Matching with the '=' keeps LANG from also replacing LANGUAGE.
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [&](const std::string& mine) { return mine.rfind(key + "=", 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    // These pointers lead into argv and env, so neither may change before the spawn; both lists
    // must end in a null pointer.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made on its
    // standard output stays open. On failure pid_ remains -1 and started() is false.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (!keepErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so measured times include creating the process.
    start_ = Clock::now();
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, the pipe would never report end of file.
    close(pipeFds[1]);
    out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) kill();
    if (out_ >= 0) close(out_);
}

std::optional<Clock::time_point> ChildProcess::waitFor(const std::string& marker,
                                                       std::chrono::duration<double> timeout) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    // Searching all the text so far finds a marker split between two reads, or one that arrived in
    // an earlier call.
    while (seen_.find(marker) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the time left is worked out
        // afresh.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        seen_.append(buffer, static_cast<std::size_t>(n));
    }
    return Clock::now();
}

double ChildProcess::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    // Skipping ") " puts the state, field 3, first. With 100 ticks a second, 250 user and 50
    // system ticks give 3.0 s.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field); // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ChildProcess::reap(int options) {
    if (reaped_ || pid_ <= 0) return;
    int status = 0;
    rusage usage{};
    // With WNOHANG a child still running returns 0, and nothing is recorded; with 0 the call
    // blocks until the end.
    if (wait4(pid_, &status, options, &usage) != pid_) return;
    reaped_ = true;
    peakKiB_ = usage.ru_maxrss;
    // Death by signal is reported as shells do: SIGTERM, 15, gives 143.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildProcess::finish(std::chrono::duration<double> timeout) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    while (!reaped_ && Clock::now() < until) {
        // Keep the pipe drained so a chatty child never blocks on it.
        if (out_ >= 0) {
            char buffer[4096];
            pollfd p{out_, POLLIN, 0};
            // The 10 ms poll also paces the loop; once the output ends, the sleep below takes
            // over.
            if (poll(&p, 1, 10) > 0 && read(out_, buffer, sizeof buffer) <= 0) {
                close(out_);
                out_ = -1;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reap(WNOHANG);
    }
    if (reaped_) return true;
    kill();
    return false;
}

void ChildProcess::kill() {
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, SIGTERM);
    // 200 waits of 10 ms give the child about two seconds to leave by itself before SIGKILL.
    for (int i = 0; i < 200 && !reaped_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reap(WNOHANG);
    }
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        reap(0);
    }
}

// Sorts its own copy, so the caller's order is kept. {3, 1, 2} gives 2, {1, 2, 3, 10} gives 2.5,
// and an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace bench
