#pragma once

#include "engine/Math.h"
#include "engine/Result.h"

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
    struct Command {
        int line = 0;                   // counted from 1
        std::vector<std::string> words; // the command's name, then its arguments
    };

    ScriptDriver(Runtime& runtime, std::ostream& out) : runtime_(&runtime), out_(&out) {}

    // The script's commands, every line checked, without running any: the first bad line
    // fails with its line number.
    static Result<std::vector<Command>> parse(std::string_view script);

    // Runs the script to its end or until the game quits. Every line is checked before
    // anything runs; a bad line fails with its line number, a command that cannot be
    // carried out stops the run there.
    Result<void> run(std::string_view script);

    // "script line N: ..." for an error of run().
    static std::string describe(const Error& error);

private:
    struct CommandDef;
    static const CommandDef* find(std::string_view name);

    static Result<void> validate(const Command& command);
    Result<void> execute(const Command& command);
    // Runs frames until the count is reached or the game quits; false once it has quit.
    bool frames(int count);
    // A finger down at `from`, moved along to `to` over `moves` frames, lifted there.
    void stroke(Vec2 from, Vec2 to, int moves);

    // One handler per command.
    Result<void> runScene(const Command& command);
    Result<void> runFrames(const Command& command);
    Result<void> runWait(const Command& command);
    Result<void> runTap(const Command& command);
    Result<void> runTapObject(const Command& command);
    Result<void> runSwipe(const Command& command);
    Result<void> runWheel(const Command& command);
    Result<void> runPinch(const Command& command);
    Result<void> runKey(const Command& command);
    Result<void> runDump(const Command& command);

    Runtime* runtime_;
    std::ostream* out_;
    bool quit_ = false;
};

} // namespace engine
