// Every dialog of the game placed by hand, as its controller places it: each button answers
// the dialog's own answer to the listener given at placement, and a dialog placed with no
// listener leaves the game as it was.

#include "PlaySceneFixture.h"

#include "engine/Application.h"
#include "engine/Math.h"
#include "frontend/gameExitMessage.h"
#include "frontend/rateMessage.h"
#include "gameplay/levelExitMessage.h"
#include "gameplay/looseMessage.h"
#include "gameplay/winMessage.h"
#include "gameplay/winOnMapMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameplay_test {
namespace {

// Where the two controllers place their dialogs.
enum class Host { Play, Menu };

engine::GameObject& place(PlayScene& t, Host host, const char* path) {
    engine::GameObject* placed =
        host == Host::Play ? t.scene().instantiate(path, {0.0f, 4.2f, 0.0f}, engine::eulerToQuat({84.0f, 0.0f, 0.0f}))
                           : t.scene().instantiate(path, {0.0f, 0.0f, -5.0f});
    EXPECT_NE(placed, nullptr) << path;
    return *placed;
}

// The answers heard, as numbers of the dialog's answer enum.
using Heard = std::vector<int>;

template <class Dialog>
void listenTo(engine::GameObject& placed, Heard& heard) {
    auto* dialog = placed.getComponent<Dialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->listen([&heard](typename Dialog::Answer answer) { heard.push_back(static_cast<int>(answer)); });
}

template <class Answer>
constexpr int number(Answer answer) {
    return static_cast<int>(answer);
}

struct AnswerCase {
    Host host;
    const char* path;   // the dialog's template
    const char* button; // the object a player taps
    int answer;
    void (*listen)(engine::GameObject&, Heard&);
};

const AnswerCase kAnswerCases[] = {
    {Host::Play, "dialogs/youWinMessage", "messageOkButton", number(WinAnswer::PlayAgain), listenTo<winMessage>},
    {Host::Play, "dialogs/youWinMessage", "messageNoButton", number(WinAnswer::Leave), listenTo<winMessage>},
    {Host::Play, "dialogs/youLooseMessage", "messageOkButton", number(LooseAnswer::PlayAgain), listenTo<looseMessage>},
    {Host::Play, "dialogs/youLooseMessage", "messageNoButton", number(LooseAnswer::Leave), listenTo<looseMessage>},
    {Host::Play, "dialogs/youLooseMessage", "messageUndoButton", number(LooseAnswer::Undo), listenTo<looseMessage>},
    {Host::Play, "dialogs/levelExitMessage", "messageOkButton", number(LevelExitAnswer::Leave),
     listenTo<levelExitMessage>},
    {Host::Play, "dialogs/levelExitMessage", "messageNoButton", number(LevelExitAnswer::Stay),
     listenTo<levelExitMessage>},
    {Host::Play, "dialogs/winOnMapMessage", "messageMapButton", number(WinOnMapAnswer::Map), listenTo<winOnMapMessage>},
    {Host::Play, "dialogs/winOnMapMessage", "messageReplayButton", number(WinOnMapAnswer::Replay),
     listenTo<winOnMapMessage>},
    {Host::Play, "dialogs/winOnMapMessage", "messageNextButton", number(WinOnMapAnswer::Next),
     listenTo<winOnMapMessage>},
    {Host::Menu, "mainmenu/exitGameMessage", "messageOkButton", number(GameExitAnswer::Quit),
     listenTo<gameExitMessage>},
    {Host::Menu, "mainmenu/exitGameMessage", "messageNoButton", number(GameExitAnswer::Stay),
     listenTo<gameExitMessage>},
    {Host::Menu, "mainmenu/rateGameMessage", "messageOkButton", number(RateAnswer::Rate), listenTo<rateMessage>},
    {Host::Menu, "mainmenu/rateGameMessage", "messageNoButton", number(RateAnswer::Later), listenTo<rateMessage>},
};

std::string describe(const AnswerCase& c) { return std::string(c.path) + " " + c.button; }

// The host scene with nothing open: the play scene on a small board (a campaign node with
// a next node, so the campaign dialog shows its next-level button), or the main menu.
void openHost(PlayScene& t, Host host) {
    if (host == Host::Play) {
        t.startCampaign(layouts::kRows);
        StaticSettingsForMap::MapLevelsArr.assign(
            6, {GameSettings::MapSkins::Outside, GameSettings::LevelTypes::Singleside, 1, 1.0f});
        t.tapNothing();
    } else {
        t.run("scene mainmenu\nwait 0.5");
    }
}

TEST(DialogAnswers, EachButtonTellsItsAnswerOnce) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(describe(c));
        PlayScene t(Mode::Single);
        openHost(t, c.host);
        const std::string scene = t.sceneName();
        Heard heard;
        c.listen(place(t, c.host, c.path), heard);
        t.frames(1);
        EXPECT_TRUE(heard.empty()) << "answered before any press";

        t.tap(c.button);
        t.frames(2);
        EXPECT_EQ(heard, Heard{c.answer});
        // The listener here only records: the dialog acts on nothing of its own.
        EXPECT_EQ(t.sceneName(), scene);
        EXPECT_TRUE(t.runtime().running());
        EXPECT_TRUE(t.runtime().app().openedUrls().empty());
    }
}

TEST(DialogAnswers, WithoutAListenerAPressChangesNothing) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(describe(c));
        PlayScene t(Mode::Single);
        openHost(t, c.host);
        const std::string scene = t.sceneName();
        const engine::ObjectRef dialog = &place(t, c.host, c.path);
        t.frames(1);
        const int errors = t.errorLines();

        t.tap(c.button);
        t.frames(3);
        EXPECT_EQ(t.sceneName(), scene);
        EXPECT_TRUE(dialog) << "the dialog went away";
        EXPECT_TRUE(t.runtime().running());
        EXPECT_TRUE(t.runtime().app().openedUrls().empty());
        EXPECT_EQ(t.errorLines(), errors);
    }
}

// The leave-level dialog opens over a result; their answers lie at one place and share
// names, and a press answers only the dialog on top.
TEST(DialogAnswers, OfTwoStackedDialogsOnlyTheOneOnTopAnswers) {
    PlayScene t(Mode::Single);
    openHost(t, Host::Play);
    Heard below;
    Heard above;
    listenTo<looseMessage>(place(t, Host::Play, "dialogs/youLooseMessage"), below);
    listenTo<levelExitMessage>(place(t, Host::Play, "dialogs/levelExitMessage"), above);
    t.frames(1);

    t.tap("messageNoButton"); // the name's first object is the lower dialog's
    t.frames(2);
    EXPECT_TRUE(below.empty());
    EXPECT_EQ(above, Heard{number(LevelExitAnswer::Stay)});
}

// A listener set again replaces the first: an answer is acted on once.
TEST(DialogAnswers, ALaterListenerReplacesTheFirst) {
    PlayScene t(Mode::Single);
    openHost(t, Host::Play);
    Heard first;
    Heard second;
    engine::GameObject& dialog = place(t, Host::Play, "dialogs/levelExitMessage");
    listenTo<levelExitMessage>(dialog, first);
    listenTo<levelExitMessage>(dialog, second);
    t.frames(1);
    t.tap("messageOkButton");
    t.frames(2);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, Heard{number(LevelExitAnswer::Leave)});
}

} // namespace
} // namespace gameplay_test
