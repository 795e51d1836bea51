#include "services/isPrivacyPolicyAccepted.h"

#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "services/StoredPrefs.h"

namespace {

// List position of the splash; the gate is the one place that loads a scene by position.
constexpr int kSplashScene = 1;

} // namespace

void isPrivacyPolicyAccepted::start() {
    if (!StoredPrefs::has(prefs(), StoredPrefs::Accepted)) StoredPrefs::write(prefs(), StoredPrefs::Accepted, 0);
    if (StoredPrefs::read(prefs(), StoredPrefs::Accepted) != 1) return;
    if (engine::GameObject* panel = PP.get()) panel->setActive(false);
    scenes().load(kSplashScene);
}
