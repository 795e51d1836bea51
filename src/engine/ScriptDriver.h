#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

// Plays a script of commands against a runtime, as a player would:
//   scene NAME|INDEX, frames N, wait SECONDS, tap X Y, tap-object NAME,
//   swipe X1 Y1 X2 Y2, key NAME [FRAMES], dump FILE|-   (# starts a comment)
// Screen points are pixels with the origin at the bottom left.
class ScriptDriver {
public:
    struct Result {
        int exitCode = 0;  // 0: ran to the end or the game quit; 2: a bad line
        std::string error; // "script line N: ..." for a bad line
    };

    ScriptDriver(Runtime& runtime, std::ostream& out) : runtime_(&runtime), out_(&out) {}

    Result run(std::string_view script);

private:
    struct Command {
        int line = 0;
        std::vector<std::string> words;
    };
    // Returns an error text for a bad command; empty when it ran.
    std::string execute(const Command& command);
    std::string validate(const Command& command) const;
    bool frames(int count);

    Runtime* runtime_;
    std::ostream* out_;
    bool quit_ = false;
};

} // namespace engine
