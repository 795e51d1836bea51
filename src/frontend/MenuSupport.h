#pragma once

// Small steps that every screen of the front end shares: picking the object under a new
// tap, the click that sounds only while sound is on, and the settings store.

#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class Component;
class GameObject;
class TextMesh;
} // namespace engine

namespace GameSettings {
class SettingsEditor;
}

namespace frontend {

// The object under the primary pointer in the frame it went down, through `camera`;
// null when nothing was tapped this frame, nothing was hit or there is no camera.
engine::GameObject* tappedObject(const engine::Component& self, const engine::Camera* camera);

// Plays the object's sound source when the stored preference "Sound" reads exactly 1.
void playIfSoundOn(const engine::Component& self, const engine::ObjectRef& soundObject);

// Plays the named clip of the object's Animation; nothing when either is missing.
void playClip(const engine::ObjectRef& object, const char* clip);

// The settings store of this run. A scene reached without the main menu (the headless
// driver can load any scene) finds none yet; it gets one then instead of failing.
GameSettings::SettingsEditor& settingsStore(const engine::Component& caller);

// Sets the label to the localised text of `key`; a missing label is skipped.
void setLocalised(const engine::Ref<engine::TextMesh>& label, const std::string& key);

} // namespace frontend
