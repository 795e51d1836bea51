/*
 * Writes the consent flag first, then hands over to a routine that blocks further presses, waits
 * and loads the scene with index 1.
 */
#include "services/LoadGameAfterPP.h"

#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "services/StoredPrefs.h"

namespace {

constexpr int kSplashScene = 1;

} // namespace

void LoadGameAfterPP::Okay() {
    StoredPrefs::write(prefs(), StoredPrefs::Accepted, 1);
    startRoutine(WaitPPAndLoad());
}

engine::Routine LoadGameAfterPP::WaitPPAndLoad() {
    if (ppB) ppB->interactable = false;
    co_await engine::wait(1.0);
    scenes().load(kSplashScene);
}
