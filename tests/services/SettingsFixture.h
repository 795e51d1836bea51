#pragma once

// A running game on a data folder of its own, with the shared state back at its
// process-start values before and after each test.

#include "board/MahjongLevels.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace services_test {

using GameSettings::CurrentState;
using GameSettings::SettingsEditor;

// A catalogue no fresh build would give: distinct names, sizes, marks and times.
inline std::shared_ptr<levels::MahjongLevels> sampleCatalogue() {
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    for (int i = 0; i < 3; ++i) {
        levels::DualLevel entry;
        entry.solved = i == 1;
        entry.solveTime = 12.5f * static_cast<float>(i);
        entry.levelName = "Черепаха " + std::to_string(i);
        entry.fileName = "d" + std::to_string(i + 1);
        entry.size = 1.455f - 0.1f * static_cast<float>(i);
        catalogue->DualLevels.push_back(entry);
    }
    for (int i = 0; i < 2; ++i) {
        levels::SingleLevel entry;
        entry.solved = i == 0;
        entry.solveTime = 0.25f;
        entry.levelName = "Tower\n" + std::to_string(i);
        entry.fileName = "s" + std::to_string(i + 1);
        entry.size = 0.706f + static_cast<float>(i);
        catalogue->SingleLevels.push_back(entry);
    }
    return catalogue;
}

// Fields 1-7 of CurrentState, compared by value.
struct StateCopy {
    std::int32_t dualNumber;
    std::string dualFile;
    std::int32_t singleNumber;
    std::string singleFile;
    bool switcher2;
    bool switcher1;
    levels::MahjongLevels catalogue;
    const levels::MahjongLevels* catalogueObject;

    static StateCopy take() {
        return {CurrentState::SelectedDualLevelNumber,
                CurrentState::SelectedDualLevelFile,
                CurrentState::SelectedSingleLevelNumber,
                CurrentState::SelectedSingleLevelFile,
                CurrentState::gui_switcher2,
                CurrentState::gui_switcher1,
                CurrentState::levels ? *CurrentState::levels : levels::MahjongLevels{},
                CurrentState::levels.get()};
    }
};

template <class Entry>
void expectSameList(const std::vector<Entry>& actual, const std::vector<Entry>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(actual[i].solved, expected[i].solved);
        EXPECT_EQ(actual[i].solveTime, expected[i].solveTime);
        EXPECT_EQ(actual[i].levelName, expected[i].levelName);
        EXPECT_EQ(actual[i].fileName, expected[i].fileName);
        EXPECT_EQ(actual[i].size, expected[i].size);
    }
}

inline void expectSameCatalogue(const levels::MahjongLevels& actual, const levels::MahjongLevels& expected) {
    expectSameList(actual.DualLevels, expected.DualLevels);
    expectSameList(actual.SingleLevels, expected.SingleLevels);
}

inline void expectSameFields(const StateCopy& actual, const StateCopy& expected) {
    EXPECT_EQ(actual.dualNumber, expected.dualNumber);
    EXPECT_EQ(actual.dualFile, expected.dualFile);
    EXPECT_EQ(actual.singleNumber, expected.singleNumber);
    EXPECT_EQ(actual.singleFile, expected.singleFile);
    EXPECT_EQ(actual.switcher2, expected.switcher2);
    EXPECT_EQ(actual.switcher1, expected.switcher1);
    expectSameCatalogue(actual.catalogue, expected.catalogue);
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : game_(data_.path()) {}
    void SetUp() override { CurrentState::reset(); }
    void TearDown() override { CurrentState::reset(); }

    // A store over this test's data folder and log, as a scene component makes one.
    SettingsEditor editor() { return SettingsEditor(data_.path(), game_.runtime().log()); }
    std::filesystem::path file() const { return data_.path() / "game.settings"; }
    std::optional<std::string> fileBytes() const { return engine::readWholeFile(file()); }
    void writeFile(const std::string& bytes) { ASSERT_TRUE(engine::writeFileAtomically(file(), bytes).ok()); }
    static std::string asString(const SettingsEditor::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& line : game_.runtime().log().lines())
            if (line.level == engine::Log::Level::Error) out.push_back(line.text);
        return out;
    }

    // A selection a player might have made, on the sample catalogue.
    static void chooseSample() {
        CurrentState::SelectedDualLevelNumber = 2;
        CurrentState::SelectedDualLevelFile = "d3";
        CurrentState::SelectedSingleLevelNumber = 1;
        CurrentState::SelectedSingleLevelFile = "s2";
        CurrentState::gui_switcher2 = true;
        CurrentState::gui_switcher1 = true;
        CurrentState::levels = sampleCatalogue();
    }

    // What a scene does before it loads: the values of process start and a fresh catalogue,
    // as built from the layout files the sample was saved with (same names and scales,
    // nothing solved).
    static void freshScene() {
        CurrentState::reset();
        CurrentState::levels = sampleCatalogue();
        for (auto& entry : CurrentState::levels->DualLevels) {
            entry.solved = false;
            entry.solveTime = 0.0f;
        }
        for (auto& entry : CurrentState::levels->SingleLevels) {
            entry.solved = false;
            entry.solveTime = 0.0f;
        }
    }

    testing_support::TempDir data_;
    testing_support::TestRuntime game_;
};

} // namespace services_test
