/*
 * Gathers the steps the screens have in common, each written to tolerate an absent object or
 * component by doing nothing. They keep no state here; the settings store lives in CurrentState
 * and is shared by all callers.
 */
#include "frontend/MenuSupport.h"

#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"
#include "services/StoredPrefs.h"

namespace frontend {

engine::GameObject* tappedObject(const engine::Component& self, const engine::Camera* camera) {
    // Tests the press first, so no ray is cast in frames without a new tap.
    if (!camera || !self.input().pointerDown()) return nullptr;
    const auto hit = self.scene().raycast(camera->screenPointToRay(self.input().pointerPosition()));
    return hit ? hit->object : nullptr;
}

void playIfSoundOn(const engine::Component& self, const engine::ObjectRef& soundObject) {
    if (!soundObject || StoredPrefs::read(self.prefs(), StoredPrefs::Sound) != 1) return;
    if (auto* source = soundObject->getComponent<engine::AudioSource>()) source->play();
}

void playClip(const engine::ObjectRef& object, const char* clip) {
    if (!object) return;
    if (auto* animation = object->getComponent<engine::Animation>()) animation->play(clip);
}

// Creates the store on the first call and returns the same one afterwards. mainMenu::start()
// replaces it, so the reference should be used at once and not kept.
GameSettings::SettingsEditor& settingsStore(const engine::Component& caller) {
    auto& editor = GameSettings::CurrentState::editor;
    if (!editor) editor = std::make_shared<GameSettings::SettingsEditor>(caller.app().dataPath(), caller.log());
    return *editor;
}

// The text is set once, at the call; the label does not follow a later change of language.
void setLocalised(const engine::Ref<engine::TextMesh>& label, const std::string& key) {
    if (label) label->text = Tavren::Localization::GetString(key);
}

} // namespace frontend
