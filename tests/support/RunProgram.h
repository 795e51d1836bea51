#pragma once

// Runs a built program as a player or a desktop tool would (its own process, a folder to
// start in, extra environment) and keeps what it printed. No shell is involved, so paths
// with spaces or quotes need no care.

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int status = -1; // exit status; -1 when the program could not run or died of a signal
    std::string out;
    std::string err;
};

struct ProgramOptions {
    std::vector<std::pair<std::string, std::string>> env; // set in the program's environment
    std::filesystem::path cwd;                            // empty: the test's own
};

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                             const ProgramOptions& options = {}) {
    TempDir capture;
    const std::string outFile = (capture.path() / "out").string();
    const std::string errFile = (capture.path() / "err").string();
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    cargs.reserve(argv.size() + 1);
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr)) ::_exit(126);
        for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ProgramRun run;
    int wstatus = 0;
    if (pid < 0 || ::waitpid(pid, &wstatus, 0) != pid) return run;
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.out = readText(outFile);
    run.err = readText(errFile);
    return run;
}

} // namespace testing_support
