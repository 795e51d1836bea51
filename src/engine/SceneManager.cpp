#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime, Log& log) : runtime_(&runtime), log_(&log) {}
SceneManager::~SceneManager() = default;

void SceneManager::registerScene(std::string name, SceneBuilder builder, int listIndex) {
    if (listIndex >= 0) list_[listIndex] = name;
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::optional<std::string> SceneManager::nameAt(int listIndex) const {
    auto it = list_.find(listIndex);
    if (it == list_.end()) return std::nullopt;
    return it->second;
}

bool SceneManager::load(std::string_view name) {
    if (!hasScene(name)) {
        log_->error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    pending_ = std::string(name);
    return true;
}

bool SceneManager::load(int listIndex) {
    auto name = nameAt(listIndex);
    if (!name) {
        log_->error("no scene at list position " + std::to_string(listIndex));
        return false;
    }
    pending_ = *name;
    return true;
}

bool SceneManager::waitsForAssets() const {
    return pending_ && runtime_->resources().lateAssetsPending() && !early_.contains(*pending_);
}

void SceneManager::applyPending() {
    // A scene whose files are still on their way stays asked for; the old one goes on.
    if (!pending_ || waitsForAssets()) return;
    const std::string name = std::move(*pending_);
    pending_.reset();
    current_.reset();                 // the old scene's objects leave before the new ones are made
    runtime_->app().setInPlay(false); // a scene says so itself when a game is being played
    current_ = std::make_unique<Scene>(*runtime_, name);
    runtime_->time().markLevelLoad();
    builders_.at(name)(*current_);
}

void SceneManager::unload() { current_.reset(); }

} // namespace engine
