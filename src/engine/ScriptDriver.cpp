/*
 * Turns a text script into input events and frames of a running game. A script is first split into
 * numbered commands and checked against one command table, which touches no game state; then each
 * command's handler is looked up in the same table and run. The handlers queue input on the
 * runtime and step it through a shared frame loop, so the game advances just as far as the
 * commands ask. When the game quits, a shared flag is set and the run stops after the current
 * command. Errors from handlers carry no line number; the run loop adds it.
 */
#include "engine/ScriptDriver.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "engine/UI.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

namespace {

using Words = std::vector<std::string>;

// Splits on whitespace, which also drops the '\r' of a CRLF line. There is no quoting, so an
// argument cannot contain a space.
Words splitWords(std::string_view line) {
    Words words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Succeeds when the whole text is one number: "12px" stops at 'p' and fails, "1.5" fails for an
// int. from_chars also takes no leading '+' and leaves `out` as it was on failure.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool isInteger(const std::string& s) {
    int v = 0;
    return parseNumber(s, v);
}

// A number a point or a wait can hold: "nan", "inf" and values beyond a float's range
// would reach the game as positions nothing can hit and waits that never end.
bool isNumber(const std::string& s) {
    double v = 0;
    // 1e39 is a finite double but larger than the biggest float (about 3.4e38), so it is refused
    // here, before point() narrows it.
    return parseNumber(s, v) && std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

// For text that has passed isNumber(); anything unparsable would quietly read as 0.
double number(const std::string& s) {
    double v = 0;
    parseNumber(s, v);
    return v;
}

// Reads the words at `first` and `first + 1`; index 0 is the command's name, so the first argument
// pair starts at 1.
Vec2 point(const Words& w, std::size_t first) {
    return {static_cast<float>(number(w[first])), static_cast<float>(number(w[first + 1]))};
}

// Checks of the arguments beyond their count; `usage` is the command's usage line.
Result<void> checkNumbers(const Words& w, std::string_view usage) {
    for (std::size_t i = 1; i < w.size(); ++i)
        if (!isNumber(w[i])) return Error{std::string(usage)};
    return {};
}

// Like the other checkers, it reads w[1] without looking at the size, because validate() has
// compared the argument count first. Zero frames is accepted.
Result<void> checkFrameCount(const Words& w, std::string_view usage) {
    int n = 0;
    if (!parseNumber(w[1], n) || n < 0) return Error{std::string(usage)};
    return {};
}

Result<void> checkSeconds(const Words& w, std::string_view usage) {
    if (!isNumber(w[1]) || number(w[1]) < 0) return Error{std::string(usage)};
    return {};
}

// "Control+Z": the keys go down together, in that order, and up together.
std::vector<std::string> keyNames(const std::string& word) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // For "Control+Z" the '+' is found at 7, giving "Control", and the search resumes at 8; the
    // remaining "Z" is added after the loop. A trailing '+' gives an empty last name.
    for (std::size_t plus; (plus = word.find('+', start)) != std::string::npos; start = plus + 1)
        names.push_back(word.substr(start, plus - start));
    names.push_back(word.substr(start));
    return names;
}

// runKey() dereferences keyFromName() and calls std::stoi without testing, relying on the names
// and the count being checked here.
Result<void> checkKey(const Words& w, std::string_view) {
    for (const std::string& name : keyNames(w[1]))
        if (!keyFromName(name)) {
            std::string known;
            // The message lists the known keys by walking the Key values from 0 up to Count, so a
            // new key placed before Count shows up in it by itself.
            for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k)
                known += (k ? ", " : "") + std::string(keyName(static_cast<Key>(k)));
            std::string message = "unknown key \"" + name + "\" (";
            message += known;
            message += "; KEY+KEY for keys held together)";
            return Error{message};
        }
    int n = 1;
    if (w.size() == 3 && (!parseNumber(w[2], n) || n < 1)) return Error{"usage: key NAME [FRAMES] (FRAMES >= 1)"};
    return {};
}

} // namespace

// One entry per command: how many arguments it takes, what a bad line is told, how its
// arguments are checked before the run and what it does in the run.
struct ScriptDriver::CommandDef {
    std::string_view name;
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::string_view usage;
    Result<void> (*check)(const Words&, std::string_view usage) = nullptr; // null: the count is all
    Result<void> (ScriptDriver::*run)(const Command&) = nullptr;
};

// Returns nullptr for an unknown name. The table is static, so the returned pointer stays valid;
// both validate() and execute() go through it, and a new command needs just its row and its
// handler.
const ScriptDriver::CommandDef* ScriptDriver::find(std::string_view name) {
    static const CommandDef kCommands[] = {
        {"scene", 1, 1, "usage: scene NAME|INDEX", nullptr, &ScriptDriver::runScene},
        {"frames", 1, 1, "usage: frames N (a whole number >= 0)", checkFrameCount, &ScriptDriver::runFrames},
        {"wait", 1, 1, "usage: wait SECONDS", checkSeconds, &ScriptDriver::runWait},
        {"tap", 2, 2, "usage: tap X Y", checkNumbers, &ScriptDriver::runTap},
        {"tap-object", 1, 1, "usage: tap-object NAME", nullptr, &ScriptDriver::runTapObject},
        {"swipe", 4, 4, "usage: swipe X1 Y1 X2 Y2", checkNumbers, &ScriptDriver::runSwipe},
        {"key", 1, 2, "usage: key NAME [FRAMES]", checkKey, &ScriptDriver::runKey},
        {"wheel", 3, 3, "usage: wheel X Y NOTCHES", checkNumbers, &ScriptDriver::runWheel},
        {"pinch", 4, 4, "usage: pinch X Y FROM TO", checkNumbers, &ScriptDriver::runPinch},
        {"dump", 1, 1, "usage: dump FILE|-", nullptr, &ScriptDriver::runDump},
    };
    for (const CommandDef& def : kCommands)
        if (def.name == name) return &def;
    return nullptr;
}

std::string ScriptDriver::describe(const Error& error) {
    return "script line " + std::to_string(error.line) + ": " + error.message;
}

// Needs no runtime, so whether a scene or an object exists is left to the handlers.
Result<std::vector<ScriptDriver::Command>> ScriptDriver::parse(std::string_view script) {
    std::vector<Command> commands;
    int lineNo = 0;
    std::size_t start = 0;
    // `<=` lets an empty last line through once; the break on reaching the script's size ends the
    // loop. Blank and comment lines are counted too, so numbers match those in an editor.
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(start, end - start);
        ++lineNo;
        // The cut is made at the first '#' wherever it stands, even inside a word: "tap-object
        // A#1" looks for "A".
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = splitWords(line);
        if (!words.empty()) commands.push_back({lineNo, std::move(words)});
        if (end == script.size()) break;
        start = end + 1;
    }
    for (const Command& c : commands)
        if (auto checked = validate(c); !checked) return Error{checked.error().message, c.line};
    return commands;
}

Result<void> ScriptDriver::run(std::string_view script) {
    // Every line is checked before anything runs, so a typo never leaves a half-run game.
    auto commands = parse(script);
    if (!commands) return commands.error();
    for (const Command& c : commands.value()) {
        if (auto done = execute(c); !done) return Error{done.error().message, c.line};
        // Handlers report success when the game quits under them, so the flag is what ends the
        // script, without an error.
        if (quit_) break;
    }
    return {};
}

Result<void> ScriptDriver::validate(const Command& c) {
    const CommandDef* def = find(c.words[0]);
    if (!def) return Error{"unknown command \"" + c.words[0] + "\""};
    // The count is tested before the checker runs, since the checkers index their arguments
    // directly.
    const std::size_t args = c.words.size() - 1;
    if (args < def->minArgs || args > def->maxArgs) return Error{std::string(def->usage)};
    return def->check ? def->check(c.words, def->usage) : Result<void>{};
}

// find() cannot return null here: run() executes commands from parse(), which has refused unknown
// names.
Result<void> ScriptDriver::execute(const Command& c) { return (this->*find(c.words[0])->run)(c); }

// A count of 0 runs nothing and returns true.
bool ScriptDriver::frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!runtime_->frame()) {
            quit_ = true;
            return false;
        }
    return true;
}

// Takes moves + 2 frames unless the game quits: one for the press, one per move, one for the lift.
// Each event gets its own frame, so the game sees them as separate steps. With moves = 0 it is a
// tap of two frames.
void ScriptDriver::stroke(Vec2 from, Vec2 to, int moves) {
    Input& input = runtime_->input();
    auto finger = [&](InputEvent::Type type, Vec2 p) {
        InputEvent e;
        e.type = type;
        e.fingerId = 0;
        e.position = p;
        input.queue(e);
    };
    finger(InputEvent::Type::FingerDown, from);
    if (!frames(1)) return;
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves from x = 0 to x = 100 the finger is at 25, 50, 75 and 100; the last move
        // lands on `to`, where the finger is then lifted.
        finger(InputEvent::Type::FingerMove, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moves)));
        if (!frames(1)) return;
    }
    finger(InputEvent::Type::FingerUp, to);
    frames(1);
}

Result<void> ScriptDriver::runScene(const Command& c) {
    const std::string& arg = c.words[1];
    std::string name = arg;
    // A whole number is always taken as a list position, so a scene whose name is a number cannot
    // be reached by that name. isInteger() has also made sure the value fits an int for std::stoi.
    if (isInteger(arg)) {
        auto byIndex = runtime_->scenes().nameAt(std::stoi(arg));
        if (!byIndex) return Error{"no scene at list position " + arg};
        name = *byIndex;
    }
    if (!runtime_->scenes().hasScene(name)) return Error{"no scene named \"" + name + "\""};
    runtime_->loadSceneNow(name);
    // One frame runs in the new scene before the next command, which may look for its objects.
    frames(1);
    return {};
}

Result<void> ScriptDriver::runFrames(const Command& c) {
    frames(std::stoi(c.words[1]));
    return {};
}

Result<void> ScriptDriver::runWait(const Command& c) {
    // The small slack absorbs rounding in the summed time: ten steps of 0.1 add up to
    // 0.9999999999999999 in doubles, which without it would cost an extra frame for a wait of 1. A
    // wait of 0 runs no frame.
    const double until = runtime_->time().timeExact() + number(c.words[1]) - 1e-7;
    while (runtime_->time().timeExact() < until)
        if (!frames(1)) break;
    return {};
}

Result<void> ScriptDriver::runTap(const Command& c) {
    const Vec2 p = point(c.words, 1);
    stroke(p, p, 0);
    return {};
}

Result<void> ScriptDriver::runTapObject(const Command& c) {
    Scene& scene = runtime_->scene();
    // The overlay lies on top, so its objects are found first.
    GameObject* o = runtime_->overlayIfAny() ? runtime_->overlayIfAny()->find(c.words[1]) : nullptr;
    if (!o) o = scene.find(c.words[1]);
    if (!o) return Error{"no object named \"" + c.words[1] + "\" in scene \"" + scene.name() + "\""};
    // A UIRect gives its centre in screen pixels directly; other objects have a world position
    // that the main camera must project, so a camera is required just for those.
    Vec2 p;
    if (auto* rect = o->getComponent<UIRect>()) {
        p = rect->screenRect().center();
    } else {
        Camera* camera = scene.mainCamera();
        if (!camera) return Error{"scene \"" + scene.name() + "\" has no camera"};
        p = Vec2(camera->worldToScreenPoint(o->transform().position()));
    }
    stroke(p, p, 0);
    return {};
}

Result<void> ScriptDriver::runSwipe(const Command& c) {
    // Four moves make the swipe six frames long.
    stroke(point(c.words, 1), point(c.words, 3), 4);
    return {};
}

Result<void> ScriptDriver::runWheel(const Command& c) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.position = point(c.words, 1);
    e.wheel = static_cast<float>(number(c.words[3]));
    runtime_->input().queue(e);
    frames(1);
    return {};
}

// Two fingers (ids 1 and 2) level about (X, Y), FROM pixels apart, spread or closed to TO
// apart over 6 frames, then lifted one after the other.
Result<void> ScriptDriver::runPinch(const Command& c) {
    const Vec2 middle = point(c.words, 1);
    const auto from = static_cast<float>(number(c.words[3]));
    const auto to = static_cast<float>(number(c.words[4]));
    auto queue = [this](InputEvent::Type type, int id, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.fingerId = id;
        e.position = at;
        runtime_->input().queue(e);
    };
    queue(InputEvent::Type::FingerDown, 1, middle - Vec2(from * 0.5f, 0.0f));
    queue(InputEvent::Type::FingerDown, 2, middle + Vec2(from * 0.5f, 0.0f));
    if (!frames(1)) return {};
    for (int i = 1; i <= 6; ++i) {
        // The gap grows or shrinks in sixths: from 100 to 220 it is 120, 140, 160, 180, 200, 220.
        // Each finger sits half of it from the middle, which therefore stays put.
        const float gap = from + (to - from) * static_cast<float>(i) / 6.0f;
        queue(InputEvent::Type::FingerMove, 1, middle - Vec2(gap * 0.5f, 0.0f));
        queue(InputEvent::Type::FingerMove, 2, middle + Vec2(gap * 0.5f, 0.0f));
        if (!frames(1)) return {};
    }
    queue(InputEvent::Type::FingerUp, 2, middle + Vec2(to * 0.5f, 0.0f));
    if (!frames(1)) return {};
    queue(InputEvent::Type::FingerUp, 1, middle - Vec2(to * 0.5f, 0.0f));
    frames(1);
    return {};
}

Result<void> ScriptDriver::runKey(const Command& c) {
    const std::vector<std::string> names = keyNames(c.words[1]);
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    for (const std::string& name : names) {
        e.key = *keyFromName(name);
        runtime_->input().queue(e);
    }
    const int held = c.words.size() == 3 ? std::stoi(c.words[2]) : 1;
    // The keys stay down for this many frames, one by default. The releases are queued afterwards
    // and no frame is run for them here; they wait in the input queue.
    if (!frames(held)) return {};
    e.type = InputEvent::Type::KeyUp;
    for (const std::string& name : names) {
        e.key = *keyFromName(name);
        runtime_->input().queue(e);
    }
    return {};
}

Result<void> ScriptDriver::runDump(const Command& c) {
    // Texts come from files (a layout's name line): bytes that are not UTF-8 are shown
    // replaced, not thrown out of the dump.
    const std::string text = dumpState(*runtime_).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (c.words[1] == "-") {
        *out_ << text << std::flush;
        return {};
    }
    // Binary mode keeps the line ends as they are on each platform. A file that fails to open
    // makes the write below fail too, so one test covers both.
    std::ofstream file(c.words[1], std::ios::binary);
    if (!(file << text)) return Error{"cannot write " + c.words[1]};
    return {};
}

} // namespace engine
