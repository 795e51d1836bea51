// The settings decoder on any bytes: it may refuse them, never crash, and what it accepts
// must come back field for field through the encoder, so the next save keeps it. An
// accepted catalogue is also merged with a fresh one, as the game does at every load, and
// its file names go through the check the play scene puts them through.

#include "FuzzCheck.h"

#include "board/MahjongLevels.h"
#include "engine/ResourceName.h"
#include "services/CatalogueMerge.h"
#include "services/SettingsEditor.h"

#include <cmath>

namespace {

using GameSettings::FormattedSetting;
using GameSettings::SettingsEditor;

template <class Entry>
bool sameList(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].solved != b[i].solved || a[i].levelName != b[i].levelName || a[i].fileName != b[i].fileName)
            return false;
        // Floats compare by their bits' meaning: a stored value must read back exactly.
        if (a[i].solveTime != b[i].solveTime || a[i].size != b[i].size) return false;
    }
    return true;
}

bool same(const FormattedSetting& a, const FormattedSetting& b) {
    return a.SelectedDualLevelNumber == b.SelectedDualLevelNumber &&
           a.SelectedDualLevelFile == b.SelectedDualLevelFile &&
           a.SelectedSingleLevelNumber == b.SelectedSingleLevelNumber &&
           a.SelectedSingleLevelFile == b.SelectedSingleLevelFile && a.gui_switcher2 == b.gui_switcher2 &&
           a.gui_switcher1 == b.gui_switcher1 && a.soundEnabled == b.soundEnabled && a.levels && b.levels &&
           sameList(a.levels->DualLevels, b.levels->DualLevels) &&
           sameList(a.levels->SingleLevels, b.levels->SingleLevels);
}

template <class Entry>
void checkFinite(const std::vector<Entry>& list) {
    for (const Entry& e : list) FUZZ_CHECK(std::isfinite(e.size) && std::isfinite(e.solveTime));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsEditor::Bytes bytes(data, data + size);
    const auto decoded = SettingsEditor::BytesToSettings(bytes);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().message.empty());
        return 0;
    }
    const FormattedSetting& settings = decoded.value();
    FUZZ_CHECK(settings.levels != nullptr);
    // A board scale read from the file must be a number the scene can use.
    checkFinite(settings.levels->DualLevels);
    checkFinite(settings.levels->SingleLevels);

    const auto again = SettingsEditor::BytesToSettings(SettingsEditor::SettingsToBytes(settings));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(same(settings, again.value()));

    // The play scene joins a stored file name into "Levels/" + name only through the name
    // check; the log shows a refused one quoted, with no raw control byte.
    const auto checkName = [](const std::string& name) {
        if (engine::checkResourceName(name).ok()) return;
        for (const char c : engine::quotedName(name)) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    };
    for (const auto& entry : settings.levels->DualLevels) checkName(entry.fileName);
    for (const auto& entry : settings.levels->SingleLevels) checkName(entry.fileName);
    checkName(settings.SelectedDualLevelFile);
    checkName(settings.SelectedSingleLevelFile);

    levels::MahjongLevels fresh;
    fresh.DualLevels.push_back({false, 0.0f, "one", "d1", 1.0f});
    fresh.SingleLevels.push_back({false, 0.0f, "one", "s1", 1.0f});
    levels::MahjongLevels stored = *settings.levels;
    GameSettings::mergeCatalogue(stored, fresh);
    FUZZ_CHECK(stored.DualLevels.size() >= settings.levels->DualLevels.size());
    return 0;
}
