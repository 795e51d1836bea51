#pragma once

#include <string>

namespace engine {

class Log;

// Where the SDL backend reports its problems: the runtime's log once the runtime has
// attached it, SDL's own log before that (the window and the sound open first).
class BackendLog {
public:
    void attach(Log* log) { log_ = log; }
    void error(const std::string& text) const;
    void info(const std::string& text) const;

private:
    Log* log_ = nullptr;
};

} // namespace engine
