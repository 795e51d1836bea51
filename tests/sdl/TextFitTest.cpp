// Texts in every shipped language, measured with the fonts the build cut: each font holds
// every character its language's table uses, lines break where the script allows, and on
// every screen shape each label's text fits the picture it lies on (or its own box, for
// the flat UI) and no label reads "Unknown string".

#include "adsdk/HouseAdvert.h"
#include "adsdk/Sdk.h"
#include "board/MahjongLevels.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/TextCache.h"
#include "frontend/otherTabNotice.h"
#include "frontend/storageNotice.h"
#include "gameplay/levelBuild.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/LanguageChoice.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"
#include "support/FreePlay.h"
#include "support/TempDir.h"
#include "support/TestRuntime.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::TextCache;
using engine::Vec2;
using engine::Vec3;
using Tavren::Localization;

// The font and line-break tests ask TextCache and engine::wrapLines directly, without a game.
// TextFit starts a complete runtime for a screen shape, drives it by script from one state to the
// next, and checkLabels measures whatever labels are active at that moment. It lays the texts out
// again in a TextCache of its own, so that cache must be set to the language the game was started
// in. The game keeps its choices in static state, which start() and TearDown() therefore reset
// after the old runtime is gone.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the XML table under the name TableLanguage gives for the language. A table that doesn't
// parse is recorded as a failure and comes back empty, so the caller's loop over it does nothing
// and goes on to the next language.
std::map<std::string, std::string> tableOf(const std::string& language) {
    auto parsed = Localization::ParseTable(
        readFile(fs::path(QUINTARO_ASSETS_DIR) / "Localization" / (Localization::TableLanguage(language) + ".xml")));
    EXPECT_TRUE(parsed) << language;
    return parsed ? parsed.value() : std::map<std::string, std::string>{};
}

// The names must match exactly. A language not listed here is expected to draw all its texts
// without a font of its own script, so a new one of this kind has to be added here as well.
bool cjk(const std::string& language) {
    return language == "Japanese" || language == "Korean" || language == "ChineseSimplified";
}

// Every character of every table, of the signs the game draws itself and of printable
// ASCII is in the font that draws it; the languages of Chinese characters, kana and hangul
// draw with a font of their own script, which the build cut small.
TEST(CutFonts, HoldEveryCharacterOfEveryTableAndAreSmall) {
    engine::BackendLog log;
    TextCache cache(QUINTARO_ASSETS_DIR, log);
    ASSERT_TRUE(cache.available());
    std::string ascii;
    // Stops at 126, the last printable character; 127 still fits a signed char, so the loop ends
    // without overflow. The space at the front is dropped again when the string is split into
    // words below.
    for (char c = 32; c < 127; ++c) ascii += c;
    const std::string signs = readFile(fs::path(QUINTARO_SOURCE_DIR) / "fonts" / "signs.txt");
    ASSERT_FALSE(signs.empty());
    for (const std::string& language : Tavren::LanguageChoice::Languages()) {
        SCOPED_TRACE(language);
        cache.setLanguage(language);
        for (const auto& [key, text] : tableOf(language)) {
            for (const bool bold : {false, true}) {
                // A wrap of 0 asks for no wrapping, so only the glyphs matter here, not where
                // lines break.
                const auto layout = cache.layout(text, 32, bold, 0);
                ASSERT_TRUE(layout);
                EXPECT_TRUE(layout->allGlyphs) << key << (bold ? " bold" : "");
                // Anything with a Chinese character, kana or hangul in it.
                const bool ideographic = std::any_of(text.begin(), text.end(), [](char c) {
                    // In UTF-8 the lead bytes E3 to ED cover U+3000 to U+DFFF: kana such as E3 81
                    // 82, Chinese characters from E4 B8 80 and hangul from EA B0 80. Continuation
                    // bytes stay below C0 and can't match by accident. The cast is needed because
                    // a plain char may be signed, which would make these bytes negative.
                    return static_cast<unsigned char>(c) >= 0xE3 && static_cast<unsigned char>(c) <= 0xED;
                });
                // A table of these languages may also hold texts of plain Latin letters or digits,
                // and those needn't come from the script's own font.
                if (cjk(language) && ideographic) {
                    EXPECT_TRUE(layout->ownScript) << key;
                }
                if (!cjk(language)) {
                    EXPECT_FALSE(layout->ownScript) << key;
                }
            }
        }
        for (const std::string& text : {ascii, signs}) {
            std::stringstream one(text);
            // Reading word by word leaves out spaces and line ends, which need no glyph, and a
            // failure names the word that lacks one.
            for (std::string word; one >> word;) EXPECT_TRUE(cache.layout(word, 32, true, 0)->allGlyphs) << word;
        }
    }
    // The fonts as shipped: DejaVu cut from 0.7 MB a face, each CJK face from 16 MB.
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QUINTARO_ASSETS_DIR) / "fonts")) {
        // Text files beside the fonts count towards neither limit.
        if (entry.path().extension() == ".txt") continue;
        EXPECT_LT(entry.file_size(), 400u * 1024u) << entry.path();
        total += entry.file_size();
    }
    // The sum has its own limit because fonts that each pass can still be too much together: four
    // of 399 KB make 1596 KB, over the 1400 allowed.
    EXPECT_LT(total, 1400u * 1024u);
}

class LineBreaks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        const auto dir = fs::path(QUINTARO_ASSETS_DIR) / "fonts";
        latin_ = TTF_OpenFont((dir / "DejaVuSans.ttf").c_str(), 20);
        japanese_ = TTF_OpenFont((dir / "NotoSansCJK-Japanese-Regular.otf").c_str(), 20);
        ASSERT_TRUE(latin_ && japanese_);
    }
    // Runs even when an assertion in SetUp failed, so either font may still be null. The fonts
    // have to be closed before TTF_Quit shuts the library down.
    void TearDown() override {
        if (latin_) TTF_CloseFont(latin_);
        if (japanese_) TTF_CloseFont(japanese_);
        TTF_Quit();
    }
    // The tests take their wrap widths from measured strings instead of fixed pixel counts, so
    // they don't depend on the exact advances of the fonts.
    static int width(TTF_Font* f, const std::string& s) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }
    TTF_Font* latin_ = nullptr;
    TTF_Font* japanese_ = nullptr;
};

TEST_F(LineBreaks, LatinBreaksAtSpacesAndKeepsNoBreakSpacesTogether) {
    const std::string text = "Tap two free blocks with the same picture";
    // The wrap is exactly as wide as the first expected line, so this also checks that a line
    // equal to the limit still fits.
    const auto lines = engine::wrapLines(latin_, text, width(latin_, "Tap two free blocks"));
    EXPECT_EQ(lines, (std::vector<std::string>{"Tap two free blocks", "with the same", "picture"}));
    // "jeu ?" with a no-break space stays on one line.
    const auto french = engine::wrapLines(latin_, "Quitter le jeu\u00a0?", width(latin_, "Quitter le jeu"));
    EXPECT_EQ(french, (std::vector<std::string>{"Quitter le", "jeu\u00a0?"}));
    // Newlines always break; a word wider than the line is cut between letters.
    EXPECT_EQ(engine::wrapLines(latin_, "a\nb", 1000), (std::vector<std::string>{"a", "b"}));
    const auto cut = engine::wrapLines(latin_, "Datenschutzerklärung", width(latin_, "Datenschutz"));
    ASSERT_GE(cut.size(), 2u);
    for (const auto& line : cut) EXPECT_LE(width(latin_, line), width(latin_, "Datenschutz"));
}

TEST_F(LineBreaks, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
    const std::string text = "同じ絵柄の自由なブロックを取り除けます。すべて取り除けば勝ち！";
    // Eight characters wide. The text has no spaces at all, so every break has to fall between two
    // characters.
    const int wrap = width(japanese_, "同じ絵柄の自由な");
    const auto lines = engine::wrapLines(japanese_, text, wrap);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& line : lines) {
        joined += line;
        EXPECT_LE(width(japanese_, line), wrap) << line;
        // rfind with position 0 looks at the start of the line alone, so this says that no line
        // begins with the mark. Small kana and the long-vowel sign are held to the same rule as
        // punctuation.
        for (const char* closing : {"。", "！", "、", "ッ", "ー"}) EXPECT_NE(line.rfind(closing, 0), 0u) << line;
    }
    EXPECT_EQ(joined, text) << "no character lost or added";
    // "。" right after the line's last fitting character moves down with that character.
    const int exact = width(japanese_, "取り除けます");
    const auto held = engine::wrapLines(japanese_, "取り除けます。次", exact);
    ASSERT_EQ(held.size(), 2u);
    // Six characters fit, but the full stop would then open the second line. So the lines become
    // "取り除けま" and "す。次", the first one shorter than the width allows.
    EXPECT_EQ(held[1].rfind("す。", 0), 0u) << held[0] << " | " << held[1];
    // No break after an opening bracket: it moves down with the word it opens.
    const auto quoted = engine::wrapLines(japanese_, "あ「同意する」", width(japanese_, "あ「"));
    ASSERT_GE(quoted.size(), 2u);
    EXPECT_EQ(quoted[0], "あ");
}

// One screen shape.
struct Screen {
    const char* shape;
    glm::ivec2 size;
};
const Screen kScreens[] = {{"9:21", {540, 1260}}, {"9:16", {540, 960}}, {"3:4", {768, 1024}}, {"4:3", {1024, 768}}};

// Starts inside out, so the first add() sets both corners to that point, and until then contains()
// is false for ordinary screen points. Edges count as inside, and holds() allows the inner box to
// stick out by the slack on each side.
struct Rect {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
    void add(Vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool holds(const Rect& r, float slack) const {
        return r.min.x >= min.x - slack && r.max.x <= max.x + slack && r.min.y >= min.y - slack &&
               r.max.y <= max.y + slack;
    }
    float area() const { return (max.x - min.x) * (max.y - min.y); }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "[" << r.min.x << ", " << r.min.y << " .. " << r.max.x << ", " << r.max.y << "]";
}

class TextFit : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { testing_support::resetGameState(); }
    // The runtime goes first, while the state and the data directory it was started with are still
    // there.
    void TearDown() override {
        game_.reset();
        testing_support::resetGameState();
    }

    // Called once per screen shape. The old runtime ends before the statics are reset and before
    // its directory is replaced, so no shape sees the progress or settings of the one before. The
    // scenes are registered here because the scripts load them by name.
    void start(glm::ivec2 screen) {
        game_.reset();
        testing_support::resetGameState();
        data_ = std::make_unique<testing_support::TempDir>();
        testing_support::TestRuntimeOptions options;
        options.language = GetParam();
        options.screen = screen;
        screen_ = screen;
        game_ = std::make_unique<testing_support::TestRuntime>(data_->path(), options);
        scenes::registerGameScenes(game_->runtime());
        cache_ = std::make_unique<TextCache>(QUINTARO_ASSETS_DIR, log_);
        cache_->setLanguage(Localization::TableLanguage(GetParam()));
    }

    // The shipped layout "d1" in free play, as the new-game screen leaves it.
    void play() {
        using GameSettings::CurrentState;
        auto catalogue = std::make_shared<levels::MahjongLevels>();
        catalogue->initializeLevels(game_->runtime().resources(), game_->runtime().log());
        CurrentState::levels = catalogue;
        CurrentState::editor =
            std::make_shared<GameSettings::SettingsEditor>(game_->runtime().app().dataPath(), game_->runtime().log());
        CurrentState::SelectedDualLevelFile = "d1";
        CurrentState::SelectedDualLevelNumber = 0;
        game_->run("scene dualSideGame\nwait 0.5");
    }

    // Takes corners in the object's own space and gives the upright box around their screen
    // positions. It needs a main camera. With two opposite corners the box is exact for an object
    // that isn't turned on the screen; boxUnder passes all four so that a turned picture is fully
    // enclosed.
    Rect onScreen(const engine::GameObject& o, std::initializer_list<Vec3> corners) {
        const engine::Camera& camera = *game_->scene().mainCamera();
        Rect r;
        for (const Vec3 c : corners) r.add(Vec2(camera.worldToScreenPoint(o.transform().transformPoint(c))));
        return r;
    }

    // The topmost ancestor, or the object's own transform if it has no parent. Two objects belong
    // to the same group when this gives the same address.
    static const engine::Transform& rootOf(const engine::GameObject& o) {
        const engine::Transform* t = &o.transform();
        while (t->parent()) t = t->parent();
        return *t;
    }

    // The smallest picture of the label's own group (its panel, dialog or button) under
    // the label's anchor: the box it lies on.
    std::optional<Rect> boxUnder(Vec2 point, const engine::GameObject& self) {
        std::optional<Rect> best;
        const engine::Transform& root = rootOf(self);
        for (const auto& object : game_->scene().objects()) {
            if (object->destroyed() || !object->activeInHierarchy() || object == &self) continue;
            // A picture of another group may well lie behind the label, a backdrop for instance,
            // but it isn't the box the text was made for.
            if (&rootOf(*object) != &root) continue;
            const auto* mesh = object->getComponent<engine::MeshRenderer>();
            if (!mesh || !mesh->enabled || mesh->shape != engine::MeshShape::Quad) continue;
            const Vec3 h = mesh->size * 0.5f;
            const Rect r =
                onScreen(*object, {Vec3(-h.x, -h.y, 0), Vec3(h.x, h.y, 0), Vec3(-h.x, h.y, 0), Vec3(h.x, -h.y, 0)});
            // With a dialog of 400 by 300 and its button of 100 by 40 both under the anchor, the
            // button wins with 4000 against 120000. Of two equal areas the one met first stays.
            if (r.contains(point) && (!best || r.area() < best->area())) best = r;
        }
        return best;
    }

    // Every label shown now: its text is no lookup that failed, and it fits.
    void checkLabels(const std::string& state) {
        SCOPED_TRACE(state);
        const Rect screen{Vec2(0.0f), Vec2(screen_)};
        const engine::Camera* camera = game_->scene().mainCamera();
        int seen = 0;
        for (const auto& object : game_->scene().objects()) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            const auto* t = object->getComponent<engine::TextMesh>();
            if (!t || !t->enabled || t->text.empty() || !camera) continue;
            ++seen;
            SCOPED_TRACE(object->name() + ": " + t->text);
            EXPECT_EQ(t->text.find("Unknown string"), std::string::npos);
            // The size the renderer draws the line at (Renderer::placeText).
            const Vec2 a(camera->worldToScreenPoint(object->transform().transformPoint(Vec3(0.0f))));
            // This point lies one characterSize above the anchor, so its distance from the anchor
            // on the screen is that height in pixels. 58.2 pixels, for example, give a pixel size
            // of 50.
            const Vec2 b(camera->worldToScreenPoint(object->transform().transformPoint(Vec3(0, t->characterSize, 0))));
            int pixelSize = static_cast<int>(std::lround(glm::length(b - a) / 1.164f));
            // Sizes above 32 are rounded down to an even number, so 51 becomes 50 and 33 becomes
            // 32. These steps must stay the same as the renderer's, or the text is measured at a
            // size it isn't drawn at.
            if (pixelSize > 32) pixelSize &= ~1;
            pixelSize = std::clamp(pixelSize, 6, 300);
            const int lineHeight = cache_->lineHeight(pixelSize, t->bold);
            // wrapWidth over characterSize is the width counted in line heights. A wrapWidth of 5
            // with a characterSize of 0.5 is ten of them, or 400 pixels at a line height of 40.
            const int wrap = t->wrapWidth > 0.0f
                                 ? static_cast<int>(t->wrapWidth / t->characterSize * static_cast<float>(lineHeight))
                                 : 0;
            const auto layout = cache_->layout(t->text, pixelSize, t->bold, wrap);
            ASSERT_TRUE(layout);
            EXPECT_TRUE(layout->allGlyphs);
            // Turns layout pixels back into the object's own units: with a characterSize of 0.5
            // and a line box of 40 pixels, a layout 200 pixels wide is 2.5 units wide.
            const float unit = t->characterSize / static_cast<float>(layout->lineBox);
            const float w = static_cast<float>(layout->width) * unit;
            const float h = static_cast<float>(layout->height) * unit;
            // Relies on the anchor values running row by row from the top left. Value 5 gives
            // column 2 and row 1: the text ends at the anchor and is centred on its height, so x0
            // is -w and y0 is -h / 2. In row 0 it hangs below the anchor.
            const int column = static_cast<int>(t->anchor) % 3;
            const int row = static_cast<int>(t->anchor) / 3;
            const float x0 = column == 0 ? 0.0f : column == 2 ? -w : -w * 0.5f;
            const float y0 = row == 0 ? -h : row == 2 ? 0.0f : -h * 0.5f;
            const Rect drawn = onScreen(*object, {Vec3(x0, y0, 0), Vec3(x0 + w, y0 + h, 0)});
            // A label with no picture of its own group under its anchor is measured against the
            // whole screen.
            const Rect box = boxUnder(a, *object).value_or(screen);
            EXPECT_TRUE(box.holds(drawn, 1.0f)) << "drawn " << drawn << " outside its box " << box;
            // Checked apart from the box, because the picture itself may reach past the edge of
            // the screen. The slack of one pixel absorbs rounding.
            EXPECT_TRUE(screen.holds(drawn, 1.0f)) << "drawn " << drawn << " off the screen";
        }
        // Flat UI texts are looked for in the overlay too, since the notices, the banner and the
        // full-screen advert live there and not in the scene.
        for (engine::Scene* scene : {&game_->scene(), &game_->runtime().overlay()}) {
            const float scale = engine::Canvas::scaleFactor(screen_);
            for (const auto& object : scene->objects()) {
                if (object->destroyed() || !object->activeInHierarchy()) continue;
                const auto* t = object->getComponent<engine::UIText>();
                const auto* rect = object->getComponent<engine::UIRect>();
                if (!t || !rect || !t->enabled || t->text.empty()) continue;
                ++seen;
                SCOPED_TRACE(object->name() + ": " + t->text);
                EXPECT_EQ(t->text.find("Unknown string"), std::string::npos);
                const engine::Rect r = rect->screenRect();
                const int pixelSize =
                    std::max(1, static_cast<int>(std::lround(t->fontSize * scale * rect->treeScale().y)));
                // Kept at 1 or more, because a wrap of 0 would mean no wrapping and a box without
                // width would get one long line.
                const int wrap = std::max(1, static_cast<int>(std::floor(r.size().x)));
                const auto layout = cache_->layout(t->text, pixelSize, t->bold, wrap);
                ASSERT_TRUE(layout);
                EXPECT_TRUE(layout->allGlyphs);
                EXPECT_LE(layout->width, r.size().x + 1.0f) << "wider than its box";
                EXPECT_LE(layout->height, r.size().y + 1.0f) << layout->lines.size() << " lines, taller than its box";
            }
        }
        // Without this a state that failed to load would pass, having no label to fail on.
        EXPECT_GT(seen, 0) << "no label to check";
    }

    // Members are destroyed in reverse order, so the log outlives the cache made with it, and the
    // directory outlives the runtime that works in it.
    engine::BackendLog log_;
    std::unique_ptr<TextCache> cache_;
    std::unique_ptr<testing_support::TempDir> data_;
    std::unique_ptr<testing_support::TestRuntime> game_;
    glm::ivec2 screen_{0};
};

// One runtime goes through all the states of a shape, so the steps depend on their order: a dialog
// or notice is closed again before the next state, or its labels would be measured there as well.
TEST_P(TextFit, EveryLabelFitsItsBoxOnEveryScreenShape) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.shape);
        start(s.size);
        game_->run("scene gate\nframes 2");
        checkLabels("gate");
        game_->run("scene mainmenu\nframes 5");
        checkLabels("menu");
        game_->run("tap-object mainmenu_helpbutton\nwait 1");
        checkLabels("help");
        game_->run("tap-object helpCloseButton\nwait 1\nkey Escape\nwait 1");
        checkLabels("quit dialog");
        // The menu's own labels would satisfy checkLabels by themselves, so the dialog has to be
        // proved present separately. The notices below are looked up for the same reason.
        ASSERT_NE(game_->find("headerText"), nullptr) << "no quit dialog";
        game_->run("tap-object messageNoButton\nwait 1");
        game_->scene().instantiate("mainmenu/rateGameMessage", {0.0f, 0.0f, -5.0f});
        game_->run("frames 30");
        checkLabels("rate dialog");
        game_->run("scene newGame\nframes 30");
        checkLabels("new game");
        game_->run("tap-object gui_switcher1\nwait 0.5\ntap-object gui_switcher2\nwait 0.5");
        checkLabels("new game, both switches on");
        game_->run("scene Map\nframes 2");
        checkLabels("map");
        // The notice of a store that fails, over every scene.
        game_->runtime().app().setStorageFailing(true);
        game_->run("frames 2");
        ASSERT_NE(game_->runtime().overlay().find(storageNotice::kTextName), nullptr);
        checkLabels("storage notice");
        game_->runtime().app().setStorageFailing(false);
        game_->run("wait 9");
        // Another tab of the page holds the progress.
        game_->runtime().app().setDataElsewhere(true);
        game_->run("frames 2");
        ASSERT_NE(game_->runtime().overlay().find(otherTabNotice::kButtonTextName), nullptr);
        checkLabels("other tab notice");
        game_->runtime().app().setDataElsewhere(false);
        game_->run("frames 2");

        play();
        checkLabels("play");
        // The publisher's own banner speaks the game's language, from its table.
        const engine::GameObject* headline = game_->runtime().overlay().find("adBannerHeadline");
        ASSERT_NE(headline, nullptr) << "no banner shown";
        EXPECT_EQ(headline->getComponent<engine::UIText>()->text, Localization::GetString("adHeadline"));
        auto& controller = *game_->find("Main Camera")->getComponent<levelBuild>();
        // Shows one dialog, gives it 40 frames, measures it and then removes whichever of the four
        // dialogs exists, so the next one doesn't open on top of it. The last frame runs before
        // the next dialog is shown.
        const auto shown = [&](const char* name, const std::function<void()>& show) {
            show();
            game_->run("frames 40");
            checkLabels(name);
            for (const char* dialog : {"youWinMessage", "youLooseMessage", "levelExitMessage", "winOnMapMessage"})
                if (engine::GameObject* o = game_->find(dialog)) game_->scene().destroy(*o);
            game_->run("frames 1");
        };
        // The lost-board notice in each of its advices.
        engine::GameObject* notice = controller.lostBoardNotice.get();
        ASSERT_NE(notice, nullptr);
        for (const char* advice :
             {"lostBoardNotice", "lostBoardNoticeUndo", "lostDealNoticeShuffle", "lostDealNotice"}) {
            // One object serves all four advices. No frame runs between setting the text and
            // measuring it, so the game gets no chance to change or hide the notice.
            notice->getComponent<engine::TextMesh>()->text = Localization::GetString(advice);
            notice->setActive(true);
            checkLabels(advice);
            notice->setActive(false);
        }
        shown("leave dialog", [&] { controller.showLevelExitMessage(); });
        shown("win dialog", [&] { controller.showWinMessage(); });
        shown("lose dialog", [&] { controller.showLooseMessage(); });
        shown("campaign win dialog", [&] {
            // The flag is set just for the call that builds the dialog; it is static, so left on
            // it would reach the states that follow.
            GameSettings::StaticSettingsForMap::MapGame = true;
            controller.showWinMessage();
            GameSettings::StaticSettingsForMap::MapGame = false;
        });
        engine::GameObject& advert = adsdk::buildInterstitialPanel(
            game_->runtime().overlay(), adsdk::Sdk::of(game_->runtime()).houseAdvert(), true, {});
        game_->run("frames 2");
        checkLabels("full-screen advert");
        game_->runtime().overlay().destroy(advert);
    }
}

// The language becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores, as GoogleTest demands of such names.
INSTANTIATE_TEST_SUITE_P(Shipped, TextFit, ::testing::ValuesIn(Tavren::LanguageChoice::Languages()),
                         [](const auto& info) { return info.param; });

} // namespace
