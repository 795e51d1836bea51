#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log. Every line is kept (tests and state dumps read them) and, when echo is on,
// written to standard error as well: every line, or only the error lines.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void info(std::string_view text);
    void error(std::string_view text);

    const std::vector<Line>& lines() const { return lines_; }
    // Texts of the lines logged since the last call; used by the state dump.
    std::vector<std::string> takeSinceLastDump();
    bool contains(std::string_view text) const;
    void clear();

    void setEcho(bool echo, bool errorsOnly = false) {
        echo_ = echo;
        echoErrorsOnly_ = errorsOnly;
    }

private:
    void add(Level level, std::string_view text);

    std::vector<Line> lines_;
    std::size_t dumped_ = 0;
    bool echo_ = false;
    bool echoErrorsOnly_ = false;
};

} // namespace engine
