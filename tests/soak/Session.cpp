/*
 * Runs one start of the game in a headless runtime and gives its callers input, waits, lookup and
 * log checks. The finger calls only queue events; frame() is what advances the game, and taps,
 * swipes, keys and waits are built on it, so they beat the watchdog and give up once the game has
 * quit. find() and screenPoint() lead from a name to a point, which tapObject() taps. The game's
 * static state belongs to the process and is reset at both ends of a session, so one session must
 * be destroyed before the next is made.
 */
#include "Session.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/StaticSettingsForMap.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace soak {

namespace {

// The game's static holders start empty in a new process; a new session is a new start.
void resetStatics() {
    GameSettings::CurrentState::reset();
    GameSettings::StaticSettingsForMap::reset();
    Tavren::Localization::resetForTests();
}

} // namespace

Session::Session(const SessionOptions& options, Watchdog& watchdog, Faults& faults)
    : watchdog_(&watchdog), faults_(&faults) {
    // Comes before the runtime is made, so the first scene loads without anything left from an
    // earlier session.
    resetStatics();
    engine::RuntimeConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.language = options.language;
    config.seed = options.seed;
    // The variable only has to be set; its value is not looked at.
    config.echoLog = std::getenv("QUINTARO_SOAK_ECHO") != nullptr;
    runtime_ = std::make_unique<engine::Runtime>(config, engine::createHeadlessPlatform(options.screen));
    scenes::registerGameScenes(*runtime_);
    watchdog_->doing("loading the start scene");
    // Scene 0 is the start scene, so the scenes must be registered before this. A failed load is
    // recorded as a fault and does not stop the constructor.
    if (!runtime_->loadSceneNow(runtime_->scenes().nameAt(0).value_or("")))
        faults_->add("the start scene does not load");
    frame();
}

Session::~Session() {
    // The runtime goes first, because its scenes may still use the static holders while they are
    // taken down.
    runtime_.reset();
    resetStatics();
}

engine::Scene& Session::scene() { return runtime_->scene(); }
std::string Session::sceneName() { return runtime_->scene().name(); }

// Once the runtime reports the end, running_ stays false and no further frame is asked of it.
bool Session::frame() {
    if (!running_) return false;
    running_ = runtime_->frame();
    watchdog_->beat();
    return running_;
}

bool Session::frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!frame()) return false;
    return true;
}

bool Session::waitSeconds(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing an extra frame: a
    // wait of 0.5 seconds ends when the frames add up to 0.49999999.
    const double until = runtime_->time().timeExact() + seconds - 1e-7;
    while (runtime_->time().timeExact() < until)
        if (!frame()) return false;
    return true;
}

bool Session::waitFor(const std::function<bool()>& done, double seconds) {
    const double until = runtime_->time().timeExact() + seconds;
    // The condition is tested before the first frame, so one that already holds costs none, and
    // again after each frame before the time is looked at. If the game quits in a frame, the
    // result is false even if that frame fulfilled the condition.
    while (!done()) {
        if (runtime_->time().timeExact() >= until || !frame()) return false;
    }
    return true;
}

// Only queues the event; the game gets it when a frame runs. The finger number keeps the touches
// of a two-finger gesture apart.
void Session::fingerDown(int finger, engine::Vec2 at) {
    runtime_->input().queue({.type = engine::InputEvent::Type::FingerDown, .fingerId = finger, .position = at});
}
void Session::fingerMove(int finger, engine::Vec2 to) {
    runtime_->input().queue({.type = engine::InputEvent::Type::FingerMove, .fingerId = finger, .position = to});
}
void Session::fingerUp(int finger, engine::Vec2 at) {
    runtime_->input().queue({.type = engine::InputEvent::Type::FingerUp, .fingerId = finger, .position = at});
}

bool Session::tap(engine::Vec2 at) {
    fingerDown(0, at);
    if (!frame()) return false;
    fingerUp(0, at);
    return frame();
}

bool Session::swipe(engine::Vec2 from, engine::Vec2 to, int moves) {
    fingerDown(0, from);
    if (!frame()) return false;
    for (int i = 1; i <= moves; ++i) {
        // With four moves the finger stands at a quarter, a half, three quarters and the end, a
        // frame each, so it lifts where it last was. With the down and the up, that makes six
        // frames.
        fingerMove(0, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moves)));
        if (!frame()) return false;
    }
    fingerUp(0, to);
    return frame();
}

bool Session::key(engine::Key key, int heldFrames) {
    runtime_->input().queue({.type = engine::InputEvent::Type::KeyDown, .key = key});
    if (!frames(heldFrames)) return false;
    runtime_->input().queue({.type = engine::InputEvent::Type::KeyUp, .key = key});
    return frame();
}

engine::GameObject* Session::find(const std::string& name) {
    if (engine::Scene* overlay = runtime_->overlayIfAny())
        if (engine::GameObject* o = overlay->find(name)) return o;
    return scene().find(name);
}

std::optional<engine::Vec2> Session::screenPoint(engine::GameObject& object) {
    // A UI object gets its centre without a test for anything lying over it; only objects with a
    // collider are probed below.
    if (auto* rect = object.getComponent<engine::UIRect>()) return rect->screenRect().center();
    engine::Camera* camera = scene().mainCamera();
    if (!camera) return std::nullopt;
    const engine::Vec2 centre(camera->worldToScreenPoint(object.transform().position()));
    auto* collider = object.getComponent<engine::BoxCollider>();
    // A pick needs a collider to hit, so without one there is nothing to probe for and the centre
    // has to do.
    if (!collider) return centre;
    // The centre may lie under a neighbour; look around it for a point the pick reaches.
    constexpr std::array<float, 6> kRadii{0.0f, 10.0f, 20.0f, 30.0f, 45.0f, 60.0f};
    // Tries the centre, then rings of eight points 45 degrees apart, at most 41 rays in all. The
    // rings grow outward, so the point returned lies on the smallest ring that reaches the object.
    for (float r : kRadii) {
        const int directions = r == 0.0f ? 1 : 8;
        for (int d = 0; d < directions; ++d) {
            const float angle = static_cast<float>(d) * 0.785398f;
            const engine::Vec2 p = centre + r * engine::Vec2(std::cos(angle), std::sin(angle));
            const auto hit = scene().raycast(camera->screenPointToRay(p));
            if (hit && hit->object == &object) return p;
        }
    }
    return std::nullopt;
}

bool Session::tapObject(const std::string& name) {
    engine::GameObject* object = find(name);
    if (!object || !object->activeInHierarchy()) return false;
    const std::optional<engine::Vec2> at = screenPoint(*object);
    return at && tap(*at);
}

void Session::allow(std::string part) { allowed_.push_back(std::move(part)); }

void Session::checkLog(const std::string& during) {
    // The log keeps only its newest lines, so lines are counted over the whole session: an
    // index into what is kept would stop moving once the log is full.
    const auto& lines = runtime_->log().lines();
    const std::size_t logged = runtime_->log().linesLogged();
    // With 1200 lines logged and 1000 kept, firstKept is 200, and line n of the session is lines[n
    // - 200]. If only 150 had been checked, the 50 lost ones are reported as one fault and
    // checking goes on from 200.
    const std::size_t firstKept = logged - lines.size();
    if (checkedLines_ < firstKept) {
        faults_->add(std::to_string(firstKept - checkedLines_) +
                     " log lines were dropped before they were checked, while " + during);
        checkedLines_ = firstKept;
    }
    for (; checkedLines_ < logged; ++checkedLines_) {
        const engine::Log::Line& line = lines[checkedLines_ - firstKept];
        if (line.level != engine::Log::Level::Error) continue;
        bool expected = false;
        // An allowed part may stand anywhere in the line, and it excuses every later line that
        // contains it, not just the first.
        for (const std::string& part : allowed_) expected = expected || line.text.find(part) != std::string::npos;
        if (!expected) faults_->add("error line while " + during + ": " + line.text);
    }
}

} // namespace soak
