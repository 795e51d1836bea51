// quintaro-soak: plays the game headless for a long time and fails on anything that
// goes wrong. A bot plays real games through the real scenes over every shipped layout,
// both modes and both skins, in free play and from the campaign map; a monkey sends
// random input to every scene. Between sessions the game is started again on the same
// data folder, sometimes with a bad settings or prefs file planted in it, and what it
// stored is checked. Faults: a crash or sanitizer report (the process dies), a hang (no
// frame for --hang-seconds), an error line the run did not provoke, a lost solved mark
// or campaign progress, a scene the bot cannot get through.
//
// quintaro-soak [--games N] [--monkey ACTIONS] [--seed S] [--assets DIR]
//               [--session-games N] [--hang-seconds N]

#include "Bot.h"
#include "Monkey.h"
#include "Session.h"
#include "Watchdog.h"

#include "adsdk/SimulatedNetwork.h"
#include "board/MahjongLevels.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/SettingsEditor.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    long long games = 20;
    long long monkey = 2000;
    std::uint64_t seed = 1;
    std::filesystem::path assets = QUINTARO_ASSETS_DIR;
    int sessionGames = 6;
    int hangSeconds = 30;
};

bool number(const char* text, long long& out) {
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (i + 1 >= argc) return false;
        const char* next = argv[++i];
        if (arg == "--assets") {
            o.assets = next;
            continue;
        }
        if (!number(next, value)) return false;
        if (arg == "--games") o.games = value;
        else if (arg == "--monkey") o.monkey = value;
        else if (arg == "--seed") o.seed = static_cast<std::uint64_t>(value);
        else if (arg == "--session-games" && value > 0) o.sessionGames = static_cast<int>(value);
        else if (arg == "--hang-seconds" && value > 0) o.hangSeconds = static_cast<int>(value);
        else return false;
    }
    return true;
}

// Every game the bot should play once a round: each shipped layout of each mode, in both
// skins, in free play, and the campaign's levels when the game has a map.
std::vector<soak::GameChoice> schedule(const std::filesystem::path& assets, bool campaign) {
    engine::Log log;
    engine::Resources resources(assets, log);
    levels::MahjongLevels catalogue;
    catalogue.initializeLevels(resources, log);
    std::vector<soak::GameChoice> games;
    for (bool summer : {false, true}) {
        for (std::size_t i = 0; i < catalogue.DualLevels.size(); ++i)
            games.push_back({false, static_cast<int>(i), summer, false});
        for (std::size_t i = 0; i < catalogue.SingleLevels.size(); ++i)
            games.push_back({true, static_cast<int>(i), summer, false});
    }
    // The map chooses its levels' modes and skins; the bot plays its next node.
    if (campaign) {
        const std::size_t freePlay = games.size();
        for (std::size_t i = 0; i < freePlay / 2; ++i) games.push_back({false, 0, false, true});
    }
    return games;
}

class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() / ("quintaro-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

constexpr const char* kPlantedSettings = "not a settings file";

struct Figures {
    long long played = 0, won = 0, lost = 0, abandoned = 0, failed = 0, sessions = 0, planted = 0;
    long long campaign = 0, campaignWon = 0;
};

// A provoked failure for the next session: a bad file in the data folder, or adverts
// that never fill. Returns the error texts the session may log because of it.
std::vector<std::string> provoke(std::mt19937_64& random, const std::filesystem::path& data, Figures& figures,
                                 std::set<std::pair<bool, int>>& solved) {
    std::vector<std::string> expected;
    const int what = std::uniform_int_distribution<int>(0, 9)(random);
    if (what == 0) {
        std::ofstream(data / "game.settings", std::ios::binary) << kPlantedSettings;
        solved.clear(); // the marks went with the file, which is kept aside
        ++figures.planted;
    }
    // The game reads the settings file only on the new-game screen and the map: a planted
    // file may wait for a later session.
    if (engine::readWholeFile(data / "game.settings") == std::optional<std::string>(kPlantedSettings))
        expected.push_back("cannot be decoded");
    if (what == 1) {
        std::ofstream(data / "prefs.json", std::ios::binary) << "{\"Sound\": [1, 2";
        expected.push_back("prefs: ");
        ++figures.planted;
    }
    const bool fill = std::uniform_int_distribution<int>(0, 3)(random) != 0;
    adsdk::SimulatedNetwork::set({.fill = fill, .latencyFrames = std::uniform_int_distribution<int>(1, 90)(random)});
    if (!fill) expected.push_back("failed to load an ad with error : Code 3: No fill.");
    return expected;
}

// What the last session stored must still be there when the game starts again.
void checkStored(const std::filesystem::path& data, const std::set<std::pair<bool, int>>& solved,
                 soak::Faults& faults) {
    if (solved.empty()) return;
    const auto bytes = engine::readWholeFile(data / "game.settings");
    if (!bytes) {
        faults.add("the settings file of the last session is gone");
        return;
    }
    const auto decoded = GameSettings::SettingsEditor::BytesToSettings({bytes->begin(), bytes->end()});
    if (!decoded || !decoded.value().levels) {
        faults.add("the settings file of the last session does not decode");
        return;
    }
    const auto& levels = *decoded.value().levels;
    for (const auto& [single, index] : solved) {
        const auto i = static_cast<std::size_t>(index);
        const bool mark = single ? i < levels.SingleLevels.size() && levels.SingleLevels[i].solved
                                 : i < levels.DualLevels.size() && levels.DualLevels[i].solved;
        if (!mark)
            faults.add(std::string("after a restart the solved mark of ") + (single ? "s" : "d") +
                       std::to_string(index + 1) + " is gone");
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: quintaro-soak [--games N] [--monkey ACTIONS] [--seed S] [--assets DIR]"
                     " [--session-games N] [--hang-seconds N]\n";
        return 2;
    }
    std::cout << "soak: seed " << o.seed << ", " << o.games << " games, " << o.monkey << " monkey actions" << std::endl;

    soak::Faults faults;
    soak::Watchdog watchdog(std::chrono::seconds(o.hangSeconds));
    TempFolder data;
    std::mt19937_64 random(o.seed);
    Figures figures;
    soak::MonkeyCounts monkey;
    std::set<std::pair<bool, int>> solved;

    auto newSession = [&](std::vector<std::string> expected) {
        soak::SessionOptions options;
        options.assetsDir = o.assets;
        options.dataDir = data.path();
        options.seed = random();
        options.language = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? "Russian" : "English";
        auto session = std::make_unique<soak::Session>(options, watchdog, faults);
        for (std::string& part : expected) session->allow(std::move(part));
        ++figures.sessions;
        return session;
    };

    // The bot's games, a few per session.
    std::vector<soak::GameChoice> games;
    long long next = 0;
    while (figures.played < o.games) {
        auto session = newSession(provoke(random, data.path(), figures, solved));
        if (games.empty()) {
            games = schedule(o.assets, session->runtime().scenes().hasScene("Map"));
            std::shuffle(games.begin(), games.end(), random);
            if (games.empty()) {
                faults.add("no layout to play in " + o.assets.string());
                break;
            }
        }
        checkStored(data.path(), solved, faults);
        soak::Bot bot(*session, random());
        for (int g = 0; g < o.sessionGames && figures.played < o.games && session->running(); ++g) {
            const soak::GameChoice& choice =
                games[static_cast<std::size_t>(next++ % static_cast<long long>(games.size()))];
            const soak::Outcome outcome = bot.play(choice);
            ++figures.played;
            if (choice.campaign) {
                ++figures.campaign;
                if (outcome == soak::Outcome::Won) ++figures.campaignWon;
            }
            switch (outcome) {
            case soak::Outcome::Won:
                ++figures.won;
                if (!choice.campaign) solved.insert({choice.singleSided, choice.index});
                break;
            case soak::Outcome::Lost:
                ++figures.lost;
                break;
            case soak::Outcome::Abandoned:
                ++figures.abandoned;
                break;
            case soak::Outcome::Failed:
                ++figures.failed;
                break;
            }
        }
        session->checkLog("the bot's session");
    }

    // The monkey, a session at a time until it has sent all its actions.
    while (monkey.actions < o.monkey) {
        auto session = newSession(provoke(random, data.path(), figures, solved));
        soak::Monkey(*session, random(), monkey)
            .run(static_cast<int>(std::min<long long>(o.monkey - monkey.actions, 3000)));
    }
    adsdk::SimulatedNetwork::useEnvironment();

    std::cout << "soak: bot " << figures.played << " games: " << figures.won << " won, " << figures.lost << " lost, "
              << figures.abandoned << " abandoned, " << figures.failed << " failed; " << figures.campaign
              << " of them from the map, " << figures.campaignWon << " won\n"
              << "soak: monkey " << monkey.actions << " actions, " << monkey.scenes << " scene changes, "
              << monkey.games << " games: " << monkey.won << " won, " << monkey.lost << " lost; " << monkey.quits
              << " quits\n"
              << "soak: " << figures.sessions << " sessions, " << figures.planted << " bad files planted\n"
              << "soak: " << faults.count() << " faults" << std::endl;
    return faults.any() || figures.failed > 0 ? 1 : 0;
}
