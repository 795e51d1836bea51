#pragma once

#include "engine/BoundedHistory.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log. The newest kKeptLines lines are kept (tests and state dumps read them), so a
// long session's memory stays flat; when echo is on every line, or only the error lines, is
// written to standard error as well.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void info(std::string_view text);
    void error(std::string_view text);

    static constexpr std::size_t kKeptLines = 512;

    const std::deque<Line>& lines() const { return lines_.entries(); }
    // Lines logged since the start or the last clear, including those no longer kept.
    std::size_t linesLogged() const { return lines_.pushed(); }
    // Texts of the lines logged since the last call; used by the state dump. Lines no longer
    // kept are told by one line in front of them.
    std::vector<std::string> takeSinceLastDump();
    bool contains(std::string_view text) const;
    void clear();

    void setEcho(bool echo, bool errorsOnly = false) {
        echo_ = echo;
        echoErrorsOnly_ = errorsOnly;
    }

private:
    void add(Level level, std::string_view text);

    BoundedHistory<Line> lines_{kKeptLines};
    bool echo_ = false;
    bool echoErrorsOnly_ = false;
};

} // namespace engine
