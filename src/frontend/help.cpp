/*
 * Fills the help panel from the localisation table and the game statistics, and works the
 * reduce-motion switch. The stored preference is the switch's only state: a tap in update() writes
 * it, and showReduceMotion() reads it back to set the pictures and the knob.
 */
#include "frontend/help.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "frontend/MenuSupport.h"
#include "services/GameStats.h"
#include "services/Localization.h"
#include "services/StoredPrefs.h"

#include <cmath>
#include <string>

namespace {

// The table's text with "{0}", "{1}", ... replaced by the numbers in order.
std::string withNumbers(std::string text, std::initializer_list<int> numbers) {
    // "{0} of {1}" with 12 and 7 becomes "12 of 7". A slot that occurs twice is filled twice; the
    // search ends because the digits put in contain no braces.
    int i = 0;
    for (int n : numbers) {
        const std::string slot = "{" + std::to_string(i++) + "}";
        for (auto at = text.find(slot); at != std::string::npos; at = text.find(slot))
            text.replace(at, slot.size(), std::to_string(n));
    }
    return text;
}

} // namespace

void help::start() {
    showReduceMotion();
    fill();
}

void help::fill() {
    frontend::setLocalised(languageButtonText, "languageName");
    frontend::setLocalised(reduceMotionText, "reduceMotion");
    frontend::setLocalised(helpHeader, "gameRules");
    frontend::setLocalised(helpText1, "rulesPart1");
    frontend::setLocalised(helpText2, "rulesPart2");
    if (statsText) {
        const auto totals = GameSettings::GameStats(app().dataPath(), log()).totals();
        statsText->text = withNumbers(Tavren::Localization::GetString("statsText"),
                                      {totals.started, totals.won, totals.lost, totals.layoutsWon});
    }
}

void help::showReduceMotion() {
    const bool on = StoredPrefs::read(prefs(), StoredPrefs::ReduceMotion) == 1;
    if (reduceMotionTrackOn) reduceMotionTrackOn->setActive(on);
    if (reduceMotionTrackOff) reduceMotionTrackOff->setActive(!on);
    if (engine::GameObject* knob = reduceMotionKnob.get()) {
        engine::Vec3 at = knob->transform().localPosition();
        // The sign is set on the absolute value, so repeated calls do not flip the knob: 0.4 gives
        // 0.4 when on and -0.4 when off.
        at.x = std::fabs(at.x) * (on ? 1.0f : -1.0f);
        knob->transform().setLocalPosition(at);
    }
}

void help::update() {
    engine::GameObject* hit = frontend::tappedObject(*this, scene().mainCamera());
    // Without the null test first, a tap on nothing would equal a switch that is not set.
    if (!hit || hit != reduceMotionSwitch.get()) return;
    const bool on = StoredPrefs::read(prefs(), StoredPrefs::ReduceMotion) == 1;
    StoredPrefs::write(prefs(), StoredPrefs::ReduceMotion, on ? 0 : 1);
    showReduceMotion();
}
