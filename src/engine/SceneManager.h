#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;
class Runtime;
class Scene;

// Fills a fresh scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

// Scenes by name and by list position. A load takes effect at the end of the frame and
// discards every object of the old scene; process-wide holders live on.
class SceneManager {
public:
    SceneManager(Runtime& runtime, Log& log);
    ~SceneManager();

    // listIndex < 0: reachable by name only.
    void registerScene(std::string name, SceneBuilder builder, int listIndex = -1);
    bool hasScene(std::string_view name) const;
    std::optional<std::string> nameAt(int listIndex) const;

    // Scenes whose files come first: they may be built while late assets are still on their
    // way (Resources::expectLateAssets); a load of any other scene waits for the arrival.
    void startsEarly(std::string name) { early_.insert(std::move(name)); }

    // Ask for a load at the end of the frame; false (and an error line) for an unknown scene.
    bool load(std::string_view name);
    bool load(int listIndex);
    // A load is asked for and takes effect at the end of this frame.
    bool loadPending() const { return pending_.has_value() && !waitsForAssets(); }
    // Discard the current scene and build the pending one now (the end-of-frame step).
    void applyPending();

    Scene* current() const { return current_.get(); }
    // Empties the current scene (used when the run ends).
    void unload();

private:
    bool waitsForAssets() const;

    Runtime* runtime_;
    Log* log_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::map<int, std::string> list_;
    std::set<std::string, std::less<>> early_;
    std::optional<std::string> pending_;
    std::unique_ptr<Scene> current_;
};

} // namespace engine
