#pragma once

#include "Faults.h"
#include "Watchdog.h"

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace soak {

struct SessionOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir; // kept across sessions: a new session is the game started again
    std::string language = "English";
    std::uint64_t seed = 1;
    glm::ivec2 screen{1080, 1920};
};

// One start of the game: a headless runtime with the game's scenes on a data folder,
// from the start scene on, driven by fingers and keys as a player drives it. Every frame
// beats the watchdog; every error line the game logs is a fault unless the run provoked
// it on purpose (allow()).
class Session {
public:
    Session(const SessionOptions& options, Watchdog& watchdog, Faults& faults);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::Scene& scene();
    std::string sceneName();
    // False once the game has quit (the quit dialog).
    bool running() const { return running_; }

    // Frames; each returns false once the game has quit.
    bool frame();
    bool frames(int count);
    bool waitSeconds(double seconds);
    // Frames until `done` holds; false when the game quit or `seconds` of game time passed.
    bool waitFor(const std::function<bool()>& done, double seconds);

    // Fingers and keys. A tap is a finger down in one frame and up in the next.
    void fingerDown(int finger, engine::Vec2 at);
    void fingerMove(int finger, engine::Vec2 to);
    void fingerUp(int finger, engine::Vec2 at);
    bool tap(engine::Vec2 at);
    bool swipe(engine::Vec2 from, engine::Vec2 to, int moves = 4);
    bool key(engine::Key key, int heldFrames = 1);

    // The object by name, the overlay's (adverts) first, then the scene's.
    engine::GameObject* find(const std::string& name);
    // Where a player would touch the object: the centre of its UI rectangle, or a point of
    // the screen over it that the scene's pick reaches (none when it is hidden everywhere).
    std::optional<engine::Vec2> screenPoint(engine::GameObject& object);
    // A tap on the named object when it is there and active; false otherwise.
    bool tapObject(const std::string& name);

    // Error lines that contain `part` are expected from now on (a provoked failure).
    void allow(std::string part);
    // Reports every error line logged since the last check that no allow() covers.
    void checkLog(const std::string& during);

    Faults& faults() { return *faults_; }
    Watchdog& watchdog() { return *watchdog_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    Watchdog* watchdog_;
    Faults* faults_;
    std::vector<std::string> allowed_;
    std::size_t checkedLines_ = 0;
    bool running_ = true;
};

} // namespace soak
