// Bad files in the data folder and in the assets, each kind of damage to each kind of
// file, played through the built game: it starts, plays as far as the file allows, logs
// one clear error for the file, never hangs, and destroys nothing: a bad data file is kept
// aside, an asset is left as it was.

#include "GameProcess.h"

#include "engine/Prefs.h"
#include "services/ResumeFile.h"
#include "services/SettingsEditor.h"

#include <sys/stat.h>

#include <random>

namespace app_test {
namespace {

enum class Damage { Empty, Truncated, Garbage, WrongTypes, Huge, Folder, Unreadable };

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Empty:
        return "empty";
    case Damage::Truncated:
        return "truncated";
    case Damage::Garbage:
        return "garbage";
    case Damage::WrongTypes:
        return "wrongTypes";
    case Damage::Huge:
        return "huge";
    case Damage::Folder:
        return "folder";
    case Damage::Unreadable:
        return "unreadable";
    }
    return "?";
}

std::string shipped(const std::string& relative) {
    return engine::readWholeFile(fs::path(QUINTARO_ASSETS_DIR) / relative).value_or("");
}

std::string garbage(std::size_t size) {
    std::mt19937 random(7);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(random());
    return out;
}

std::string goodSettings() {
    GameSettings::FormattedSetting record;
    record.levels = std::make_shared<levels::MahjongLevels>();
    record.levels->DualLevels.push_back({true, 0.0f, "one", "d1", 1.0f});
    record.SelectedDualLevelFile = "d1";
    const auto bytes = GameSettings::SettingsEditor::SettingsToBytes(record);
    return {bytes.begin(), bytes.end()};
}

std::string wrongTypeSettings() {
    auto map = nlohmann::json::from_cbor(goodSettings());
    map["gui_switcher1"] = 1;
    const auto bytes = nlohmann::json::to_cbor(map);
    return {bytes.begin(), bytes.end()};
}

std::string goodResume() {
    GameSettings::SavedGame game;
    game.layout = "d1";
    game.layoutBlocks = 144;
    game.session.slots = 144;
    game.session.time = 12.0;
    for (int i = 0; i < 8; ++i) game.session.blocks.push_back({i, 0, 0, 1 + i / 2, i});
    return GameSettings::ResumeFile::serialise(game);
}

// The script that plays the game through the menu and the new-game screen into a level.
const char* const kPlayThrough =
    "scene mainmenu\nframes 5\ntap-object mainmenu_playbutton2\nwait 1\ntap-object gui_pushGameButton\n"
    "wait 1.5\nframes 5\n";

struct Target {
    const char* name;
    const char* file; // under the data folder or the assets folder
    bool data;
    std::string good;       // the shipped (or a good) file; a truncated one is its first half
    std::string wrongTypes; // well-formed, but of the wrong types or the wrong kind of file
    const char* script;
    const char* scene; // where the script ends
    bool windowed;     // only the SDL backend reads it
    std::vector<std::string> extra;
    const char* mention;               // what its error line names
    std::vector<Damage> silentDamages; // the damages that read as a missing file, which is normal
    bool rewritten = true;             // the script's play writes the file anew
};

std::vector<Target> targets() {
    return {
        {"settings",
         "game.settings",
         true,
         goodSettings(),
         wrongTypeSettings(),
         kPlayThrough,
         "dualSideGame",
         false,
         {},
         "game.settings",
         {}},
        {"prefs",
         "prefs.json",
         true,
         engine::Prefs::format({{"Sound", 1}, {"GameLaunch", 4}}),
         R"({"Sound": {"int": "one"}})",
         kPlayThrough,
         "dualSideGame",
         false,
         {},
         "prefs.json",
         {}},
        // The kept game is read for the main menu's Continue, and written again only when the
        // app goes away, which a script does not do.
        {"kept game",
         "game.resume",
         true,
         goodResume(),
         R"({"version": 2, "mode": 3, "layout": ["d1"]})",
         kPlayThrough,
         "dualSideGame",
         false,
         {},
         "game.resume",
         {},
         false},
        {"statistics",
         "stats.json",
         true,
         R"({"layouts": {"dual/d1": {"bestTime": 31, "lastPlayed": 1700000000, "lost": 1, "started": 3, "won": 2}},)"
         R"( "version": 1})",
         R"({"layouts": {"dual/d1": {"started": "three"}}, "version": 1})",
         kPlayThrough,
         "dualSideGame",
         false,
         {},
         "stats.json",
         {}},
        // The second double-sided layout: the carousel shows it beside the first, which is played.
        {"layout",
         "Levels/d2.txt",
         false,
         shipped("Levels/d2.txt"),
         "Name\ntwo\n1\n2\n4\n11\n",
         kPlayThrough,
         "dualSideGame",
         false,
         {},
         "Levels/d2",
         {}},
        {"string table",
         "Localization/Russian.xml",
         false,
         shipped("Localization/Russian.xml"),
         "<strings><string>no name</string></strings>",
         kPlayThrough,
         "dualSideGame",
         false,
         {"--lang", "Russian"},
         "Russian.xml",
         {}},
        // A texture of the play scene alone (the start scene's are checked before the start).
        {"texture",
         "ui/btn_shuffle.png",
         false,
         shipped("ui/btn_shuffle.png"),
         shipped("sounds/click.wav"),
         "scene dualSideGame\nframes 5\n",
         "dualSideGame",
         true,
         {},
         "btn_shuffle",
         {}},
        // The first half of a sound is a shorter sound, and plays.
        {"sound",
         "sounds/menu_music.wav",
         false,
         shipped("sounds/menu_music.wav"),
         shipped("ui/btn_play.png"),
         "scene mainmenu\nframes 5\n",
         "mainmenu",
         true,
         {},
         "menu_music",
         {Damage::Truncated}},
        {"face atlas index",
         "textures/faces/atlas.json",
         false,
         shipped("textures/faces/atlas.json"),
         R"({"width": 512, "height": 512, "faces": [{"face": 1, "x": "0", "y": 0, "w": 64, "h": 64}]})",
         "scene dualSideGame\nframes 5\n",
         "dualSideGame",
         true,
         {},
         "atlas",
         {}},
        {"face atlas",
         "textures/faces/atlas.png",
         false,
         shipped("textures/faces/atlas.png"),
         shipped("sounds/click.wav"),
         "scene dualSideGame\nframes 5\n",
         "dualSideGame",
         true,
         {},
         "atlas",
         {}},
    };
}

struct Case {
    Target target;
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.target.name << ", " << damageName(c.damage); }

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Target& t : targets())
        for (Damage d : {Damage::Empty, Damage::Truncated, Damage::Garbage, Damage::WrongTypes, Damage::Huge,
                         Damage::Folder, Damage::Unreadable})
            out.push_back({t, d});
    return out;
}

std::optional<std::string> damaged(const Target& t, Damage d) {
    switch (d) {
    case Damage::Empty:
        return std::string();
    case Damage::Truncated:
        return t.good.substr(0, t.good.size() / 2);
    case Damage::Garbage:
        return garbage(4096);
    case Damage::WrongTypes:
        return t.wrongTypes;
    case Damage::Huge:
        return garbage(24u << 20);
    case Damage::Folder:
        return std::nullopt;
    case Damage::Unreadable:
        return t.good;
    }
    return std::nullopt;
}

class BadFiles : public ::testing::TestWithParam<Case> {};

TEST_P(BadFiles, TheGamePlaysOnLogsOneErrorAndDestroysNothing) {
    const Target& t = GetParam().target;
    const Damage damage = GetParam().damage;
    if (damage == Damage::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: file permissions do not keep root from reading";
    ASSERT_FALSE(t.good.empty()) << t.file << " is not among the shipped assets";

    GameProcess game;
    const std::optional<std::string> bytes = damaged(t, damage);
    const fs::path file = t.data ? game.placeData(t.file, bytes) : game.replaceAsset(t.file, bytes);
    if (damage == Damage::Unreadable) fs::permissions(file, fs::perms::none);

    const GameRun run = game.run(std::string(t.script) + "dump " + game.dumpFile() + "\n", t.extra, t.windowed);
    // The file may have been moved aside by now: both names get their permissions back.
    if (damage == Damage::Unreadable)
        for (const fs::path& name : {file, fs::path(file.string() + ".bad")})
            if (fs::exists(fs::symlink_status(name)))
                fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_FALSE(run.child.hung) << "the game hung";
    ASSERT_TRUE(run.child.exited(0)) << "exit " << run.child.exitCode << ", signal " << run.child.signal << "\n"
                                     << run.child.err;
    ASSERT_TRUE(run.dump) << "the script did not run to its end";
    EXPECT_EQ(run.dump->at("scene"), t.scene) << "the game plays as far as the file allows";

    const bool silent = std::find(t.silentDamages.begin(), t.silentDamages.end(), damage) != t.silentDamages.end();
    ASSERT_EQ(run.errors.size(), silent ? 0u : 1u) << joined(run.errors);
    if (!silent) {
        EXPECT_NE(run.errors[0].find(t.mention), std::string::npos) << run.errors[0];
    }

    if (t.data) {
        // Kept aside, whole; the game has written a good file of its own since.
        const fs::path aside = fs::path(file.string() + ".bad");
        if (damage == Damage::Folder) {
            EXPECT_TRUE(fs::is_directory(aside / "inside"));
        } else {
            EXPECT_EQ(engine::readWholeFile(aside), bytes) << "the bad file is kept aside, not destroyed";
        }
        if (t.rewritten) {
            EXPECT_TRUE(fs::is_regular_file(file)) << "the game stores a good file again";
        }
    } else if (damage == Damage::Folder) {
        EXPECT_TRUE(fs::is_directory(file / "inside")) << "the assets are left as they were";
    } else {
        EXPECT_EQ(engine::readWholeFile(file), bytes) << "the assets are left as they were";
    }
}

INSTANTIATE_TEST_SUITE_P(Game, BadFiles, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.target.name) + "_" + damageName(info.param.damage);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

} // namespace
} // namespace app_test
