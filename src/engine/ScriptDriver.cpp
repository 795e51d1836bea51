#include "engine/ScriptDriver.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "engine/UI.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

namespace engine {

namespace {

std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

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

bool isNumber(const std::string& s) {
    double v = 0;
    return parseNumber(s, v);
}

double number(const std::string& s) {
    double v = 0;
    parseNumber(s, v);
    return v;
}

} // namespace

ScriptDriver::Result ScriptDriver::run(std::string_view script) {
    std::vector<Command> commands;
    int lineNo = 0;
    std::size_t start = 0;
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(start, end - start);
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = splitWords(line);
        if (!words.empty()) commands.push_back({lineNo, std::move(words)});
        if (end == script.size()) break;
        start = end + 1;
    }
    // Every line is checked before anything runs, so a typo never leaves a half-run game.
    for (const Command& c : commands)
        if (std::string why = validate(c); !why.empty())
            return {2, "script line " + std::to_string(c.line) + ": " + why};
    for (const Command& c : commands) {
        if (std::string why = execute(c); !why.empty())
            return {2, "script line " + std::to_string(c.line) + ": " + why};
        if (quit_) break;
    }
    return {};
}

std::string ScriptDriver::validate(const Command& c) const {
    const auto& w = c.words;
    const std::string& cmd = w[0];
    auto count = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
    if (cmd == "scene") return count(1, 1) ? "" : "usage: scene NAME|INDEX";
    if (cmd == "frames") {
        int n = 0;
        return count(1, 1) && parseNumber(w[1], n) && n >= 0 ? "" : "usage: frames N (a whole number >= 0)";
    }
    if (cmd == "wait") return count(1, 1) && isNumber(w[1]) && number(w[1]) >= 0 ? "" : "usage: wait SECONDS";
    if (cmd == "tap") return count(2, 2) && isNumber(w[1]) && isNumber(w[2]) ? "" : "usage: tap X Y";
    if (cmd == "tap-object") return count(1, 1) ? "" : "usage: tap-object NAME";
    if (cmd == "swipe")
        return count(4, 4) && isNumber(w[1]) && isNumber(w[2]) && isNumber(w[3]) && isNumber(w[4])
                   ? ""
                   : "usage: swipe X1 Y1 X2 Y2";
    if (cmd == "key") {
        if (!count(1, 2)) return "usage: key NAME [FRAMES]";
        if (!keyFromName(w[1])) return "unknown key \"" + w[1] + "\" (Escape, LeftArrow, RightArrow)";
        int n = 1;
        if (w.size() == 3 && (!parseNumber(w[2], n) || n < 1)) return "usage: key NAME [FRAMES] (FRAMES >= 1)";
        return "";
    }
    if (cmd == "dump") return count(1, 1) ? "" : "usage: dump FILE|-";
    return "unknown command \"" + cmd + "\"";
}

bool ScriptDriver::frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!runtime_->frame()) {
            quit_ = true;
            return false;
        }
    return true;
}

std::string ScriptDriver::execute(const Command& c) {
    const auto& w = c.words;
    const std::string& cmd = w[0];
    Input& input = runtime_->input();
    auto finger = [&](InputEvent::Type type, Vec2 p) {
        InputEvent e;
        e.type = type;
        e.fingerId = 0;
        e.position = p;
        input.queue(e);
    };

    if (cmd == "scene") {
        std::string name = w[1];
        if (isInteger(w[1])) {
            auto byIndex = runtime_->scenes().nameAt(std::stoi(w[1]));
            if (!byIndex) return "no scene at list position " + w[1];
            name = *byIndex;
        }
        if (!runtime_->scenes().hasScene(name)) return "no scene named \"" + name + "\"";
        runtime_->loadSceneNow(name);
        frames(1);
    } else if (cmd == "frames") {
        frames(std::stoi(w[1]));
    } else if (cmd == "wait") {
        const double until = runtime_->time().timeExact() + number(w[1]) - 1e-7;
        while (runtime_->time().timeExact() < until)
            if (!frames(1)) break;
    } else if (cmd == "tap") {
        const Vec2 p(static_cast<float>(number(w[1])), static_cast<float>(number(w[2])));
        finger(InputEvent::Type::FingerDown, p);
        if (frames(1)) {
            finger(InputEvent::Type::FingerUp, p);
            frames(1);
        }
    } else if (cmd == "tap-object") {
        // The overlay lies on top, so its objects are found first.
        GameObject* o = runtime_->overlayIfAny() ? runtime_->overlayIfAny()->find(w[1]) : nullptr;
        if (!o) o = runtime_->scene().find(w[1]);
        if (!o) return "no object named \"" + w[1] + "\" in scene \"" + runtime_->scene().name() + "\"";
        Vec2 p;
        if (auto* rect = o->getComponent<UIRect>()) {
            p = rect->screenRect().center();
        } else {
            Camera* camera = runtime_->scene().mainCamera();
            if (!camera) return "scene \"" + runtime_->scene().name() + "\" has no camera";
            p = Vec2(camera->worldToScreenPoint(o->transform().position()));
        }
        finger(InputEvent::Type::FingerDown, p);
        if (frames(1)) {
            finger(InputEvent::Type::FingerUp, p);
            frames(1);
        }
    } else if (cmd == "swipe") {
        const Vec2 a(static_cast<float>(number(w[1])), static_cast<float>(number(w[2])));
        const Vec2 b(static_cast<float>(number(w[3])), static_cast<float>(number(w[4])));
        finger(InputEvent::Type::FingerDown, a);
        if (!frames(1)) return "";
        for (int i = 1; i <= 4; ++i) {
            finger(InputEvent::Type::FingerMove, glm::mix(a, b, static_cast<float>(i) / 4.0f));
            if (!frames(1)) return "";
        }
        finger(InputEvent::Type::FingerUp, b);
        frames(1);
    } else if (cmd == "key") {
        InputEvent e;
        e.key = *keyFromName(w[1]);
        e.type = InputEvent::Type::KeyDown;
        input.queue(e);
        const int held = w.size() == 3 ? std::stoi(w[2]) : 1;
        if (!frames(held)) return "";
        e.type = InputEvent::Type::KeyUp;
        input.queue(e);
    } else if (cmd == "dump") {
        const std::string text = dumpState(*runtime_).dump(1) + "\n";
        if (w[1] == "-") {
            *out_ << text << std::flush;
        } else {
            std::ofstream file(w[1], std::ios::binary);
            if (!(file << text)) return "cannot write " + w[1];
        }
    }
    return "";
}

} // namespace engine
