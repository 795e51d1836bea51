// The adverts in the real play scene: the interstitial at the end of a game (only a loaded
// one, once), its panel over the result dialog taking every tap and key, a scene left
// before its advert loads, and the banner's strip clear of the board, the counters and the
// buttons on every screen shape.

#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/SimulatedNetwork.h"
#include "engine/UI.h"
#include "gameplay/PlaySceneFixture.h"
#include "support/FreePlay.h"
#include "support/ScreenRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using gameplay_test::Mode;
using gameplay_test::PlayScene;
namespace layouts = gameplay_test::layouts;

// Compares whole lines, so a text that is merely contained in a line counts as 0; t.logged()
// serves for partial texts. The count lets a test tell one advert from two.
int linesSaying(PlayScene& t, const std::string& text) {
    const auto& lines = t.runtime().log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
}

// Gives null when there is no overlay, no such object, or one already marked destroyed, so a panel
// that has just been closed counts as gone even if the overlay still finds it.
engine::GameObject* onScreen(PlayScene& t, const std::string& name) {
    engine::Scene* overlay = t.runtime().overlayIfAny();
    engine::GameObject* o = overlay ? overlay->find(name) : nullptr;
    return o && !o->destroyed() ? o : nullptr;
}

// Works only on a deal in which blocks 0 and 1 match and are the whole board, as with kPair.
void win(PlayScene& t) {
    t.tapBlock(0);
    t.tapBlock(1);
}

TEST(PlaySceneInterstitial, NoAdvertBeforeItsLoadCompletesOrAfterItFailed) {
    // The first case is still waiting when the game ends, as 100000 frames are far more than the
    // test runs. The second gets its refusal after 5 frames, well before the win.
    const struct {
        const char* what;
        adsdk::NetworkSettings network;
    } cases[] = {{"still loading", {.fill = true, .latencyFrames = 100000}},
                 {"no fill", {.fill = false, .latencyFrames = 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene t(Mode::Single);
        // The network is set before the play scene starts, because the scene asks for its advert
        // as it comes up.
        adsdk::SimulatedNetwork::set(c.network);
        t.startFreePlay(layouts::kPair);
        win(t);
        t.frames(3);
        ASSERT_TRUE(t.controller().GameWin);
        EXPECT_EQ(linesSaying(t, "Ad is show!"), 0);
        EXPECT_EQ(onScreen(t, adsdk::InterstitialAd::kPanelName), nullptr);
        // Leaving through the dialog shows that no invisible panel lies over it and swallows the
        // tap.
        t.tap("messageNoButton");
        EXPECT_EQ(t.sceneName(), "newGame") << "the dialog works at once";
    }
}

TEST(PlaySceneInterstitial, OneAdvertWhenBothLossRulesAskForIt) {
    PlayScene t(Mode::Single);
    adsdk::SimulatedNetwork::set({.fill = true, .latencyFrames = 5});
    t.startFreePlay(layouts::kStep);
    // Three shuffles bring the counter to 0, which is one loss rule. They come before the deal so
    // that the faces are still as dealt when the taps follow.
    for (int i = 0; i < 3; ++i) t.run("tap-object shuffle_button\nwait 0.15");
    // Blocks 1 and 3 pair; what is left is one free block over a covered one.
    t.deal({1, 2, 3, 2});
    t.tapBlock(1);
    t.tapBlock(3);
    t.frames(1);
    ASSERT_TRUE(t.controller().GameLoose);
    ASSERT_EQ(t.text("shuffleCountText"), "0");
    // With fewer than two blocks available no pair can be tapped, which is the second rule. Both
    // must hold in the same game, or a double request for the advert would not be provoked.
    ASSERT_LT(t.board().availableBlocksCount, 2) << "both loss rules hold";
    EXPECT_EQ(linesSaying(t, "Ad is show!"), 1);
    // The panels are counted over the whole overlay, since a lookup by name returns one object and
    // would hide a second panel stacked on it.
    int panels = 0;
    for (const auto& o : t.runtime().overlay().objects())
        if (o->name() == adsdk::InterstitialAd::kPanelName) ++panels;
    EXPECT_EQ(panels, 1);
}

TEST(PlaySceneInterstitial, AWinShowsTheAdvertOverTheDialogWhichWaitsUntilItCloses) {
    PlayScene t(Mode::Single);
    adsdk::SimulatedNetwork::set({.fill = true, .latencyFrames = 5});
    t.startFreePlay(layouts::kPair);
    // Guards the test's premise: with a latency of 5 frames the advert has to be ready by now, or
    // the win would show none.
    ASSERT_TRUE(t.logged("Interstitial ad loaded with response : "));
    win(t);
    t.frames(3);
    EXPECT_EQ(linesSaying(t, "Ad is show!"), 1);
    ASSERT_NE(onScreen(t, "adInterstitial"), nullptr);
    ASSERT_EQ(t.objectsNamed("youWinMessage"), 1) << "the dialog is placed under the advert";

    // Three kinds of input aimed at what lies beneath: the dialog's own button, the scene's menu
    // button, which would bring up levelExitMessage, and a swipe.
    t.tap("messageOkButton");
    t.tap("menu_button");
    t.run("swipe 300 600 800 620");
    t.frames(2);
    EXPECT_EQ(t.objectsNamed("youWinMessage"), 1) << "the dialog under the advert takes no tap";
    EXPECT_NE(onScreen(t, "adInterstitial"), nullptr);
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 0);

    t.key("Escape");
    t.frames(1);
    EXPECT_EQ(onScreen(t, "adInterstitial"), nullptr) << "the back key closes the advert";
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 0) << "and only the advert";
    // The same dialog takes taps again once the panel is gone, so it was blocked and not broken.
    t.tap("messageNoButton");
    EXPECT_EQ(t.sceneName(), "newGame");
}

TEST(PlaySceneInterstitial, ASceneLeftBeforeItsAdvertLoadsDropsTheLoad) {
    PlayScene t(Mode::Single);
    // 60 frames of latency against the 30 spent in the scene: the load is about half way when the
    // scene is left.
    adsdk::SimulatedNetwork::set({.fill = true, .latencyFrames = 60});
    t.startFreePlay(layouts::kPair); // 30 frames in the scene
    ASSERT_FALSE(t.logged("Interstitial ad loaded"));
    t.run("scene newGame");
    // Another 60 frames carry the clock past the moment when the first load was due, at 30 + 60 =
    // 90.
    t.frames(60);
    EXPECT_FALSE(t.logged("Interstitial ad loaded")) << "the completion for the component that went is dropped";

    // The next play scene loads an advert of its own and shows it.
    t.load();
    t.frames(60);
    // One request for each visit to the play scene, while the completion below is logged once: the
    // first request never reported.
    EXPECT_EQ(linesSaying(t, "Loading the interstitial ad."), 2);
    EXPECT_EQ(linesSaying(t, "Interstitial ad loaded with response : Response ID: house-4, ad unit: "
                             "adsdk-test/interstitial, source: house advert"),
              1);
    win(t);
    t.frames(2);
    EXPECT_EQ(linesSaying(t, "Ad is show!"), 1);
}

// ---- The banner ---------------------------------------------------------------------------

using Rect = testing_support::ScreenRect;

// Runs the real scene with shipped layouts and compares screen rectangles: the banner's from the
// overlay, everything else projected through the scene's camera. Both are in pixels with y counted
// from the bottom edge.
class PlaySceneBanner : public testing::Test {
protected:
    // The game goes first, while the state it uses is still there; only then is the shared state
    // reset.
    void TearDown() override {
        game_.reset();
        testing_support::resetGameState();
    }

    // The shipped layout `file` in free play, as the new-game screen leaves it.
    void play(const std::string& file, glm::ivec2 screen) {
        // The old game has to end before data_ is replaced, because that assignment destroys the
        // folder the game was started on.
        game_.reset();
        data_ = std::make_unique<testing_support::TempDir>();
        game_ = testing_support::startFreePlay(data_->path(), file, screen);
    }

    engine::Camera& camera() { return *game_->scene().mainCamera(); }
    // Drops the depth of the projected point; only x and y matter for overlap.
    engine::Vec2 toScreen(engine::Vec3 world) { return engine::Vec2(camera().worldToScreenPoint(world)); }

    // Throws instead of asserting, since the ASSERT macros work only in functions that return
    // void.
    Rect banner() {
        engine::GameObject* view = game_->runtime().overlay().find(adsdk::BannerView::kViewName);
        if (!view) throw std::runtime_error("no banner view");
        const engine::Rect r = view->getComponent<engine::UIRect>()->screenRect();
        Rect out;
        out.add(r.min);
        out.add(r.max);
        return out;
    }
    // Everything of the play scene a player reads or taps, by name.
    std::vector<std::pair<std::string, Rect>> things() {
        // Three ways to a rectangle: blocks as projected boxes, buttons and icons from the size of
        // their mesh, counters from an estimate of their text. The names go into the failure
        // messages.
        std::vector<std::pair<std::string, Rect>> out;
        for (const auto& block : game_->find("Main Camera")->getComponent<levelBuild>()->LoadedLevel->blocksOnLevel)
            out.emplace_back(block->name(), testing_support::screenRectOfBox(camera(), *block.get()));
        for (const char* name : {"menu_button", "undo_button", "shuffle_button", "help_button", "timeIcon",
                                 "freePairTextIcon", "blockCountTextIcon", "shuffleCountTextIcon"}) {
            const engine::GameObject& o = *game_->find(name);
            // The size is in the object's own units, so the corners go through transformPoint
            // before the camera. Two opposite corners are enough as long as the object is not
            // turned.
            const engine::Vec3 half = o.getComponent<engine::MeshRenderer>()->size * 0.5f;
            Rect r;
            r.add(toScreen(o.transform().transformPoint({-half.x, -half.y, 0})));
            r.add(toScreen(o.transform().transformPoint({half.x, half.y, 0})));
            out.emplace_back(name, r);
        }
        for (const char* name : {"time", "freePairText", "blockCountText", "shuffleCountText"}) {
            const engine::GameObject& o = *game_->find(name);
            const auto* mesh = o.getComponent<engine::TextMesh>();
            // The width is estimated at 0.67 of the character size per character: "12:34" at size
            // 1 gives 5 * 0.67 = 3.35. The text is taken to begin at the object's origin, run
            // right and be centred vertically.
            const float width = mesh->characterSize * 0.67f * static_cast<float>(mesh->text.size());
            const float half = mesh->characterSize * 0.5f;
            Rect r;
            r.add(toScreen(o.transform().transformPoint({0, -half, 0})));
            r.add(toScreen(o.transform().transformPoint({width, half, 0})));
            out.emplace_back(name, r);
        }
        return out;
    }

    // Declared before game_ so that it is destroyed after it, and the folder outlives the game
    // running on it.
    std::unique_ptr<testing_support::TempDir> data_;
    std::unique_ptr<testing_support::TestRuntime> game_;
};

TEST_F(PlaySceneBanner, CoversNoBlockCounterOrButtonOnAnyScreen) {
    // Four shapes times sixteen layouts make 64 starts, from a tall phone to a landscape screen,
    // where the board has the least height to share with the strip.
    const struct {
        const char* shape;
        glm::ivec2 size;
    } screens[] = {{"9:21", {540, 1260}}, {"9:16", {540, 960}}, {"3:4", {768, 1024}}, {"4:3", {1024, 768}}};
    for (const auto& screen : screens)
        for (const char* layout :
             {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}) {
            SCOPED_TRACE(testing::Message() << layout << " at " << screen.shape);
            play(layout, screen.size);
            const Rect strip = banner();
            // A strip without height would overlap nothing and let every check below pass.
            ASSERT_GT(strip.height(), 0.0f);
            EXPECT_FLOAT_EQ(strip.bottom, 0.0f) << "along the bottom edge";
            EXPECT_FLOAT_EQ(strip.width(), static_cast<float>(screen.size.x));
            for (const auto& [name, rect] : things()) {
                EXPECT_FALSE(rect.overlaps(strip)) << name << " " << rect << " under the banner " << strip;
                // Keeps the layout from avoiding the banner by pushing things off the screen.
                EXPECT_TRUE(rect.inside(screen.size)) << name << " " << rect;
            }
        }
}

} // namespace
