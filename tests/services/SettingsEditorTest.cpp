/*
 * Round-trips the shared selection, switches and level catalogue in CurrentState through the file
 * game.settings. A typical test fills those static fields, saves, puts back process-start values
 * with a fresh catalogue, loads, and compares copies taken before and after. A catalogue has to be
 * in CurrentState before a save, because a save without one logs an error and writes nothing. The
 * later tests damage the file, interrupt its writing or give it an older catalogue, then check
 * both the state in memory and the files on disk. The last test covers the separate key-value
 * preferences.
 */
#include "SettingsFixture.h"

#include "engine/Prefs.h"
#include "services/StoredPrefs.h"
#include "support/FileSizeLimit.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace services_test {
namespace {

TEST_F(SettingsTest, SaveThenLoadRestoresEveryField) {
    struct Case {
        const char* what;
        std::int32_t dual, single;
        const char* dualFile;
        const char* singleFile;
        bool switcher2, switcher1;
    };
    // The third case holds both ends of the 32-bit range, so a narrower or unsigned encoding of
    // either number would show.
    const Case cases[] = {
        {"a free-play choice", 2, 1, "d3", "s2", true, true},
        {"process-start values", 0, 0, "", "", false, false},
        {"extreme numbers", INT32_MIN, INT32_MAX, "d12", "s99", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentState::reset();
        CurrentState::SelectedDualLevelNumber = c.dual;
        CurrentState::SelectedDualLevelFile = c.dualFile;
        CurrentState::SelectedSingleLevelNumber = c.single;
        CurrentState::SelectedSingleLevelFile = c.singleFile;
        CurrentState::gui_switcher2 = c.switcher2;
        CurrentState::gui_switcher1 = c.switcher1;
        CurrentState::levels = sampleCatalogue();
        // Copied before the save, so a save that altered the live state would fail the comparison
        // as well.
        const StateCopy saved = StateCopy::take();
        editor().SaveSettingsToDisk();

        // The fresh catalogue has the sample's names and sizes but no marks or times. In the
        // catalogue, then, only values such as the solved second dual entry and its 12.5 prove
        // that the file was read.
        freshScene();
        // Without `this->` the initializer would name the new variable itself, which already hides
        // the fixture method at this point.
        SettingsEditor editor = this->editor();
        editor.LoadSettingsFromDisk();
        expectSameFields(StateCopy::take(), saved);
        // Fatal on purpose: the next lines dereference Settings.
        ASSERT_TRUE(editor.Settings);
        EXPECT_EQ(editor.Settings->levels, CurrentState::levels) << "one catalogue object, not a copy";
        EXPECT_FALSE(editor.Settings->soundEnabled);
    }
    // The log is not cleared between cases, so this one check covers all three round trips.
    EXPECT_TRUE(errors().empty());
}

TEST_F(SettingsTest, SaveKeepsTheCatalogueSharedWithTheRecord) {
    chooseSample();
    // Kept in a variable because the record belongs to the editor object; a temporary would take
    // Settings away with it.
    SettingsEditor editor = this->editor();
    EXPECT_FALSE(editor.Settings) << "empty before the first save or load";
    editor.SaveSettingsToDisk();
    ASSERT_TRUE(editor.Settings);
    EXPECT_EQ(editor.Settings->levels, CurrentState::levels);
    EXPECT_EQ(editor.Settings->SelectedDualLevelFile, "d3");
}

TEST_F(SettingsTest, LoadWithoutAFileChangesNothing) {
    chooseSample();
    const StateCopy before = StateCopy::take();
    SettingsEditor editor = this->editor();
    editor.LoadSettingsFromDisk();
    const StateCopy after = StateCopy::take();
    expectSameFields(after, before);
    // expectSameFields compares the catalogue only by value, so the object's address needs a check
    // of its own. An equal copy put in its place would fail here.
    EXPECT_EQ(after.catalogueObject, before.catalogueObject) << "the fresh catalogue stays in place";
    EXPECT_FALSE(editor.Settings);
    // Looks at lines of every level, so even an informational message about the absent file would
    // fail.
    EXPECT_TRUE(game_.runtime().log().lines().empty()) << "the first run is not reported";
}

TEST_F(SettingsTest, MarkMadeAfterALoadIsSaved) {
    chooseSample();
    editor().SaveSettingsToDisk();

    freshScene();
    // Made after freshScene, which resets CurrentState before it installs the new catalogue.
    CurrentState::editor = std::make_shared<SettingsEditor>(editor());
    CurrentState::editor->LoadSettingsFromDisk();
    // The win dialog marks the entry through CurrentState, then saves.
    CurrentState::levels->DualLevels[2].solved = true;
    // The mark was set through CurrentState and is read through the editor's record. It shows up
    // only because both point to one catalogue; with a copy, the two would drift apart after a
    // load.
    EXPECT_TRUE(CurrentState::editor->Settings->levels->DualLevels[2].solved);
    CurrentState::editor->SaveSettingsToDisk();

    freshScene();
    editor().LoadSettingsFromDisk();
    ASSERT_EQ(CurrentState::levels->DualLevels.size(), 3u);
    EXPECT_TRUE(CurrentState::levels->DualLevels[2].solved);
    // This mark comes from the first save. Finding it beside the new one shows that the second
    // save wrote the whole catalogue, not just the change.
    EXPECT_TRUE(CurrentState::levels->DualLevels[1].solved);
    EXPECT_FALSE(CurrentState::levels->DualLevels[0].solved);
}

// A catalogue as initializeLevels builds it from `dual` + `single` layout files, every
// entry unsolved; names and scales tell the files apart.
std::shared_ptr<levels::MahjongLevels> builtCatalogue(int dual, int single) {
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    for (int n = 1; n <= dual; ++n) {
        levels::DualLevel entry;
        entry.fileName = "d" + std::to_string(n);
        entry.levelName = "Dual " + std::to_string(n);
        // Each file number gets its own scale, for example 0.9 - 0.08 = 0.82 for d8, and d30 still
        // has a positive 0.6.
        entry.size = 0.9f - 0.01f * static_cast<float>(n);
        catalogue->DualLevels.push_back(entry);
    }
    for (int n = 1; n <= single; ++n) {
        levels::SingleLevel entry;
        entry.fileName = "s" + std::to_string(n);
        entry.levelName = "Single " + std::to_string(n);
        entry.size = 0.8f - 0.01f * static_cast<float>(n);
        catalogue->SingleLevels.push_back(entry);
    }
    return catalogue;
}

// The file supplies marks and times while the catalogue built by the scene supplies the list,
// names and scales. A load that simply took over the stored catalogue would leave 8 entries
// instead of 30 and bring back d8's old scale of 0.82.
TEST_F(SettingsTest, FileOfAnOlderBuildKeepsTheMarksAndShowsTheNewLayouts) {
    // An older build shipped 8 + 8 layouts; the player won d2, d8 and s1.
    CurrentState::levels = builtCatalogue(8, 8);
    CurrentState::levels->DualLevels[1].solved = true;
    CurrentState::levels->DualLevels[7].solved = true;
    CurrentState::levels->DualLevels[7].solveTime = 95.5f;
    CurrentState::levels->SingleLevels[0].solved = true;
    CurrentState::SelectedDualLevelNumber = 7;
    CurrentState::SelectedDualLevelFile = "d8";
    editor().SaveSettingsToDisk();

    // This build ships 30 + 31; d8 became a different board, with its own name and scale.
    CurrentState::reset();
    CurrentState::levels = builtCatalogue(30, 31);
    CurrentState::levels->DualLevels[7].levelName = "Turtle";
    CurrentState::levels->DualLevels[7].size = 0.64f;
    // A copy by value, since the load may change or replace the live catalogue and the expected
    // names and scales must survive that.
    const levels::MahjongLevels fresh = *CurrentState::levels;
    CurrentState::editor = std::make_shared<SettingsEditor>(editor());
    CurrentState::editor->LoadSettingsFromDisk();

    ASSERT_TRUE(CurrentState::levels);
    EXPECT_EQ(CurrentState::editor->Settings->levels, CurrentState::levels) << "one catalogue object, not a copy";
    const levels::MahjongLevels& loaded = *CurrentState::levels;
    ASSERT_EQ(loaded.DualLevels.size(), 30u);
    ASSERT_EQ(loaded.SingleLevels.size(), 31u);
    for (std::size_t i = 0; i < 30; ++i) {
        SCOPED_TRACE("d" + std::to_string(i + 1));
        EXPECT_EQ(loaded.DualLevels[i].fileName, fresh.DualLevels[i].fileName);
        EXPECT_EQ(loaded.DualLevels[i].levelName, fresh.DualLevels[i].levelName);
        EXPECT_EQ(loaded.DualLevels[i].size, fresh.DualLevels[i].size) << "scaled for the file the game reads";
        // Indices start at zero, so 1 and 7 stand for d2 and d8. The mark on d8 stays although its
        // name and scale have changed.
        EXPECT_EQ(loaded.DualLevels[i].solved, i == 1 || i == 7);
        // d2 was marked solved without a time, so it keeps 0 like the unsolved entries.
        EXPECT_EQ(loaded.DualLevels[i].solveTime, i == 7 ? 95.5f : 0.0f);
    }
    for (std::size_t i = 0; i < 31; ++i) {
        SCOPED_TRACE("s" + std::to_string(i + 1));
        EXPECT_EQ(loaded.SingleLevels[i].fileName, fresh.SingleLevels[i].fileName);
        EXPECT_EQ(loaded.SingleLevels[i].solved, i == 0);
    }
    EXPECT_EQ(CurrentState::SelectedDualLevelFile, "d8");
    EXPECT_TRUE(errors().empty());

    // Saved again, the merged catalogue is what the next load finds.
    CurrentState::levels->DualLevels[29].solved = true;
    // Index 29 is d30, which the first file did not hold. Its mark can return only if the save
    // writes the merged list of 30.
    CurrentState::editor->SaveSettingsToDisk();
    CurrentState::reset();
    CurrentState::levels = builtCatalogue(30, 31);
    editor().LoadSettingsFromDisk();
    EXPECT_TRUE(CurrentState::levels->DualLevels[29].solved);
    EXPECT_TRUE(CurrentState::levels->DualLevels[1].solved);
}

TEST_F(SettingsTest, FileIsAVersionedMapWithSoundEnabledAlwaysFalse) {
    // The sound preference is stored as 1 and then as 0, and the file must say false both times:
    // the field does not follow the preference.
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        StoredPrefs::write(game_.runtime().prefs(), StoredPrefs::Sound, sound);
        chooseSample();
        editor().SaveSettingsToDisk();
        const auto bytes = fileBytes();
        ASSERT_TRUE(bytes);
        // The last two arguments ask for the whole input to be consumed and for no exceptions. Bad
        // bytes then give a discarded value, which the is_object check below reports as an
        // ordinary failure.
        const nlohmann::json map = nlohmann::json::from_cbor(*bytes, true, false);
        ASSERT_TRUE(map.is_object());
        EXPECT_EQ(map.at("version"), SettingsEditor::kFormatVersion);
        EXPECT_EQ(map.at("soundEnabled"), false);
        EXPECT_EQ(map.at("SelectedDualLevelFile"), "d3");
        EXPECT_EQ(map.at("levels").at("SingleLevels").size(), 2u);
        EXPECT_EQ(map.at("levels").at("DualLevels").at(1).at("solved"), true);
    }
}

TEST_F(SettingsTest, FailedWriteIsLoggedAndTheOldFileStays) {
    chooseSample();
    editor().SaveSettingsToDisk();
    const auto good = fileBytes();
    ASSERT_TRUE(good);

    // A write that fails half way, as on a full disk: the error says why (not "Success").
    game_.runtime().log().clear();
    // Both changes differ from the stored file, so a write that got through would alter the bytes
    // and the values loaded at the end.
    CurrentState::SelectedDualLevelFile = "d1";
    CurrentState::levels->DualLevels[0].solved = true;
    {
        // The limit lasts only for this block. It has to be lifted before the checks and the later
        // load, which should run under normal conditions.
        const testing_support::FileSizeLimit full(16);
        editor().SaveSettingsToDisk();
    }
    // The log was cleared after the good save, so the count belongs to the failed one. Being
    // fatal, it also guards the index on the next line.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(std::strerror(EFBIG)), std::string::npos) << errors()[0];
    EXPECT_EQ(fileBytes(), good) << "the old file is untouched";
    for (const auto& entry : std::filesystem::directory_iterator(data_.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "left behind: " << entry.path();

    freshScene();
    editor().LoadSettingsFromDisk();
    EXPECT_EQ(CurrentState::SelectedDualLevelFile, "d3");
    EXPECT_FALSE(CurrentState::levels->DualLevels[0].solved);
}

TEST_F(SettingsTest, TornTemporaryFileOfAnInterruptedSaveIsNeverRead) {
    chooseSample();
    editor().SaveSettingsToDisk();
    const auto good = fileBytes();
    ASSERT_TRUE(good);
    // A save that died half way leaves only its temporary file behind (of a process gone).
    const auto torn = data_.path() / "game.settings.999999999.0.0.tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // half file before the load runs.
    std::ofstream(torn, std::ios::binary) << good->substr(0, good->size() / 2);

    freshScene();
    editor().LoadSettingsFromDisk();
    EXPECT_EQ(CurrentState::SelectedSingleLevelFile, "s2");
    EXPECT_EQ(CurrentState::levels->DualLevels.size(), 3u);

    editor().SaveSettingsToDisk();
    EXPECT_FALSE(std::filesystem::exists(torn)) << "swept at the load";
    // Byte equality after load and save shows that every stored field came back and that equal
    // state encodes to equal bytes.
    EXPECT_EQ(fileBytes(), good);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SettingsTest, SaveWithoutACatalogueKeepsTheFile) {
    chooseSample();
    editor().SaveSettingsToDisk();
    const auto good = fileBytes();
    CurrentState::levels.reset();
    SettingsEditor editor = this->editor();
    editor.SaveSettingsToDisk();
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(fileBytes(), good);
    // The failed save leaves no record behind, so Settings stays as empty as before the call.
    EXPECT_FALSE(editor.Settings);
}

// The bytes of a good file with one change made to its map.
std::string edited(const std::string& good, void (*edit)(nlohmann::json&)) {
    // Called with the defaults, from_cbor throws on bad input, so `good` must be a complete, valid
    // file.
    nlohmann::json map = nlohmann::json::from_cbor(good);
    edit(map);
    const auto bytes = nlohmann::json::to_cbor(map);
    return {bytes.begin(), bytes.end()};
}

TEST_F(SettingsTest, UndecodableFileIsMovedAsideAndChangesNothing) {
    chooseSample();
    editor().SaveSettingsToDisk();
    const std::string good = *fileBytes();

    struct Case {
        std::string what;
        std::string bytes;
    };
    // The cases go from bytes that are not CBOR at all to well-formed maps with one bad value. For
    // instance, 1LL << 40 is 1099511627776, far above the 32-bit maximum of 2147483647, and 1e300
    // is a valid double but exceeds the largest float, about 3.4e38. The garbage bytes are given
    // an explicit length because they contain a zero that would otherwise end the string.
    std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"garbage", std::string("\xff\x00\x13 not settings", 16)},
        {"trailing bytes", good + "x"},
        {"JSON text", nlohmann::json::from_cbor(good).dump()},
        {"not a map", edited(good,
                             [](nlohmann::json& m) {
                                 // Replaces the whole document, so the bytes still decode and only
                                 // the check for a map at the top can refuse them.
                                 m = nlohmann::json::array({1, 2});
                             })},
        {"newer version", edited(good, [](nlohmann::json& m) { m["version"] = 2; })},
        {"version as text", edited(good, [](nlohmann::json& m) { m["version"] = "1"; })},
        {"number of the wrong type", edited(good, [](nlohmann::json& m) { m["SelectedDualLevelNumber"] = "2"; })},
        {"number out of range", edited(good, [](nlohmann::json& m) { m["SelectedSingleLevelNumber"] = 1LL << 40; })},
        {"entry without a size", edited(good, [](nlohmann::json& m) { m["levels"]["SingleLevels"][1].erase("size"); })},
        {"entry not a map", edited(good, [](nlohmann::json& m) { m["levels"]["DualLevels"][0] = 3; })},
        {"catalogue list missing", edited(good, [](nlohmann::json& m) { m["levels"].erase("DualLevels"); })},
        // A board scale the play scene cannot use.
        {"size not a number", edited(good, [](nlohmann::json& m) { m["levels"]["DualLevels"][0]["size"] = NAN; })},
        {"size beyond a float",
         edited(good, [](nlohmann::json& m) { m["levels"]["SingleLevels"][0]["size"] = 1e300; })},
        // These two crashed the decoder: the document builder throws on a length it cannot
        // allocate, and recurses once per level of nesting.
        {"array claiming 10^19 items", std::string("\x81\x9b\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f", 10)},
        {"nested 4000000 deep", std::string(4000000, '\x81') + std::string(1, '\0')},
    };
    // Every top-level field is required, even soundEnabled, whose stored value is always false.
    for (const char* field :
         {"version", "SelectedDualLevelNumber", "SelectedDualLevelFile", "SelectedSingleLevelNumber",
          "SelectedSingleLevelFile", "gui_switcher2", "gui_switcher1", "levels", "soundEnabled"}) {
        // Decoded anew for each field, so exactly one key is absent per case.
        nlohmann::json map = nlohmann::json::from_cbor(good);
        map.erase(field);
        const auto bytes = nlohmann::json::to_cbor(map);
        cases.push_back({std::string("without ") + field, std::string(bytes.begin(), bytes.end())});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_.runtime().log().clear();
        // With an earlier .bad file present, the next one would be stored as .bad2 and the
        // comparison below would read the wrong bytes.
        std::filesystem::remove(data_.path() / "game.settings.bad");
        // Without a last good copy: the file's damage is all there is to go on.
        std::filesystem::remove(data_.path() / "game.settings.last");
        writeFile(c.bytes);
        freshScene();
        // Differs from both the reset value and the "d3" in the file, so a load that applied some
        // fields before it failed would be noticed.
        CurrentState::SelectedDualLevelFile = "d1";
        const StateCopy before = StateCopy::take();

        SettingsEditor editor = this->editor();
        editor.LoadSettingsFromDisk();
        const StateCopy after = StateCopy::take();
        expectSameFields(after, before);
        EXPECT_EQ(after.catalogueObject, before.catalogueObject) << "the fresh catalogue stays in place";
        EXPECT_FALSE(editor.Settings);
        ASSERT_EQ(errors().size(), 1u);
        // Together with the check above, this means the error is the only line logged.
        EXPECT_EQ(game_.runtime().log().lines().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_EQ(engine::readWholeFile(data_.path() / "game.settings.bad"), c.bytes) << "kept aside, not destroyed";

        // The next load is a first run again, and the next save starts a good file.
        editor.LoadSettingsFromDisk();
        // Still one: the bad file has left its place, so this second load finds nothing and
        // reports nothing.
        EXPECT_EQ(errors().size(), 1u);
        chooseSample();
        // Uses the editor whose load failed, which shows that a failure does not stop it from
        // saving and loading again.
        editor.SaveSettingsToDisk();
        freshScene();
        editor.LoadSettingsFromDisk();
        EXPECT_EQ(CurrentState::SelectedDualLevelFile, "d3");
    }
}

// The first rescued file is never overwritten; the second takes the next free name, and the log
// gives its full path.
TEST_F(SettingsTest, SecondUndecodableFileIsKeptBesideTheFirst) {
    for (const char* bytes : {"first bad file", "second bad file"}) {
        writeFile(bytes);
        editor().LoadSettingsFromDisk();
    }
    EXPECT_EQ(engine::readWholeFile(data_.path() / "game.settings.bad"), "first bad file");
    EXPECT_EQ(engine::readWholeFile(data_.path() / "game.settings.bad2"), "second bad file");
    EXPECT_TRUE(game_.runtime().log().contains("moved aside as " + (data_.path() / "game.settings.bad2").string()));
}

TEST_F(SettingsTest, SettingsPathIsTheDataFolderAndTheFileName) {
    // Compared as text, so a doubled or missing separator would fail.
    EXPECT_EQ(editor().settingsPath(), game_.runtime().app().dataPath().string() + "/game.settings");
}

TEST_F(SettingsTest, StoredPreferencesUseTheirOwnNamesAndTypes) {
    engine::Prefs& prefs = game_.runtime().prefs();
    EXPECT_EQ(StoredPrefs::read(prefs, StoredPrefs::Sound), 0) << "never stored";
    EXPECT_EQ(StoredPrefs::read(prefs, StoredPrefs::CompletedLevels), 0);
    EXPECT_EQ(StoredPrefs::read(prefs, StoredPrefs::MapPosition), 0.0f);
    EXPECT_FALSE(StoredPrefs::has(prefs, StoredPrefs::Accepted));

    StoredPrefs::write(prefs, StoredPrefs::Sound, 1);
    StoredPrefs::write(prefs, StoredPrefs::GameLaunch, 7);
    StoredPrefs::write(prefs, StoredPrefs::CompletedLevels, 3);
    StoredPrefs::write(prefs, StoredPrefs::MapPosition, -412.5f);
    StoredPrefs::write(prefs, StoredPrefs::Accepted, 1);
    // The whole object is compared, so a misspelled or additional key fails too. JSON equality
    // treats 1 and 1.0 as equal, so it says nothing about the stored type; the typed reads below
    // do that for MapPosition.
    EXPECT_EQ(prefs.toJson(), nlohmann::json::parse(R"({"Sound": 1, "GameLaunch": 7, "CompletedLevels": 3,
                                                        "MapPosition": -412.5, "Accepted": 1})"));
    EXPECT_EQ(prefs.getFloat("MapPosition"), -412.5f) << "a float key";
    // Reading a float key as an integer gives the caller's default, here -1, and not a truncated
    // -412.
    EXPECT_EQ(prefs.getInt("MapPosition", -1), -1);
    EXPECT_TRUE(StoredPrefs::has(prefs, StoredPrefs::Accepted));
}

} // namespace
} // namespace services_test
