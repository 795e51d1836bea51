/*
 * Plays at random and counts what comes of it. run() sends one act() at a time, then compares the
 * scene name and the end-of-game flags with what it saw after the previous action, so that a
 * change is counted once, and has the log checked. act() draws a number below 100 to choose the
 * kind of input and takes its points from anywhere() or onAnObject(). The draws share one seeded
 * generator, so an added or reordered draw changes what follows for the same seed.
 */
#include "Monkey.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "gameplay/levelBuild.h"

namespace soak {

namespace {

// onAnObject() draws from the whole list whatever scene is up. A name that is absent or inactive
// falls through to a random block, so on the board such names raise the share of block taps.
constexpr const char* kNamedTargets[] = {
    // Buttons and switches of every scene, the dialogs' answers and the adverts.
    "mainmenu_playbutton2",
    "mainmenu_playbutton",
    "mainmenu_soundbutton",
    "mainmenu_helpbutton",
    "mainmenu_moregames",
    "helpCloseButton",
    "messageOkButton",
    "messageNoButton",
    "gui_switcher1",
    "gui_switcher2",
    "gui_arrow_left",
    "gui_arrow_right",
    "gui_pushBackButton",
    "gui_pushGameButton",
    "TouchZone",
    "menu_button",
    "shuffle_button",
    "help_button",
    "Gestures",
    "adInterstitialClose",
    "adInterstitialOpen",
    "adBannerView",
    "messageReplayButton",
    "messageMapButton",
    "messageNextButton",
    "mapBackButton",
    "_coin"};

} // namespace

void Monkey::run(int actions) {
    Session& s = *session_;
    std::string scene = s.sceneName();
    bool inGame = false;
    for (int i = 0; i < actions && s.running(); ++i) {
        act();
        ++counts_->actions;
        if (!s.running()) {
            ++counts_->quits;
            break;
        }
        // Scenes are told apart by name alone: loading the same scene again counts neither as a
        // scene change nor as a new game.
        if (s.sceneName() != scene) {
            scene = s.sceneName();
            ++counts_->scenes;
            if (scene == "dualSideGame") ++counts_->games;
            inGame = false;
        }
        if (scene == "dualSideGame") {
            engine::GameObject* camera = s.scene().find("Main Camera");
            auto* game = camera ? camera->getComponent<levelBuild>() : nullptr;
            const bool over = game && (game->WinMessageShowed || game->LooseMessageShowed);
            if (over && !inGame) {
                ++(game->WinMessageShowed ? counts_->won : counts_->lost);
            }
            // Marks this end as counted, so later actions add nothing while a flag stays set. Once
            // both flags are clear again, another end in the same scene counts anew.
            inGame = over;
        }
        s.watchdog().doing("monkey action " + std::to_string(i) + " in \"" + scene + "\"");
        s.checkLog("the monkey played in \"" + scene + "\"");
    }
}

engine::Vec2 Monkey::anywhere() {
    const glm::ivec2 size = session_->runtime().screenSize();
    // Now and then just off the screen's edge: backends do deliver such points.
    std::uniform_real_distribution<float> x(-20.0f, static_cast<float>(size.x) + 20.0f);
    std::uniform_real_distribution<float> y(-20.0f, static_cast<float>(size.y) + 20.0f);
    return {x(random_), y(random_)};
}

std::optional<engine::Vec2> Monkey::onAnObject() {
    Session& s = *session_;
    const char* name = kNamedTargets[pick(static_cast<int>(std::size(kNamedTargets)))];
    engine::GameObject* object = s.find(name);
    if (!object || !object->activeInHierarchy()) {
        // Blocks are the play scene's other targets.
        const auto blocks = s.scene().findAllWithTag("block");
        if (blocks.empty()) return std::nullopt;
        object = blocks[static_cast<std::size_t>(pick(static_cast<int>(blocks.size())))];
    }
    return s.screenPoint(*object);
}

void Monkey::act() {
    Session& s = *session_;
    const int kind = pick(100);
    if (kind < 35) {
        const auto at = onAnObject();
        // anywhere() is evaluated even when an object was found, so this branch uses up the same
        // draws for it either way.
        s.tap(at.value_or(anywhere()));
    } else if (kind < 50) {
        s.tap(anywhere());
    } else if (kind < 62) {
        s.swipe(anywhere(), anywhere(), 1 + pick(6));
    } else if (kind < 70) {
        // A slow drag that may end where it began.
        const engine::Vec2 from = anywhere();
        engine::Vec2 at = from;
        s.fingerDown(0, from);
        s.frame();
        for (int n = pick(40); n > 0 && s.running(); --n) {
            // pick(61) - 30 gives whole steps from -30 to 30 on each axis. The sum is not clamped,
            // so the drag can wander off the screen.
            at += engine::Vec2(static_cast<float>(pick(61) - 30), static_cast<float>(pick(61) - 30));
            s.fingerMove(0, at);
            s.frame();
        }
        s.fingerUp(0, pick(4) == 0 ? from : at);
        s.frame();
    } else if (kind < 74) {
        // Two fingers at once.
        const engine::Vec2 a = anywhere(), b = anywhere();
        s.fingerDown(0, a);
        s.fingerDown(1, b);
        s.frames(1 + pick(3));
        s.fingerUp(pick(2), pick(2) ? a : b);
        s.frame();
        // Lifts both fingers whichever went up above, so that neither stays down into the next
        // action; one of them gets a second up.
        s.fingerUp(0, a);
        s.fingerUp(1, b);
        s.frame();
    } else if (kind < 82) {
        s.key(engine::Key::Escape, 1 + pick(3));
    } else if (kind < 88) {
        s.key(pick(2) ? engine::Key::LeftArrow : engine::Key::RightArrow, 1 + pick(20));
    } else {
        // A pause of up to two seconds: waits, slides and scene changes run their course,
        // or are cut into by the next action.
        s.frames(1 + pick(120));
    }
}

} // namespace soak
