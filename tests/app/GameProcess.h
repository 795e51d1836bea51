#pragma once

// The built game run as a child process, the way a player starts it: on an assets folder
// of the test's own (links to the real assets, with the files a test replaces), on a data
// folder of its own, with --verbose so that every error line reaches its error output.

#include "engine/FileUtil.h"
#include "support/ChildProcess.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

namespace fs = std::filesystem;

struct GameRun {
    testing_support::ChildRun child;
    std::optional<nlohmann::json> dump; // what the script's last "dump" wrote
    std::vector<std::string> errors;    // the error lines of the run
    std::vector<std::string> messages;  // lines that tell why the game stopped ("quintaro: ...")
};

class GameProcess {
public:
    GameProcess() {
        // Links to every asset file, in folders of their own, so any file can be replaced.
        // The build tree's assets link to the source tree's folders: followed, not resolved.
        const fs::path real = QUINTARO_ASSETS_DIR;
        for (const auto& entry :
             fs::recursive_directory_iterator(real, fs::directory_options::follow_directory_symlink)) {
            const fs::path to = assets() / entry.path().lexically_relative(real);
            if (entry.is_directory()) fs::create_directories(to);
            else fs::create_symlink(entry.path(), to);
        }
    }

    fs::path assets() const { return assets_.path(); }
    fs::path data() const { return data_.path() / "data"; }

    // Puts `bytes` (or a folder, when none) where the asset or data file at `relative`
    // would be; returns the path.
    fs::path replaceAsset(const std::string& relative, const std::optional<std::string>& bytes) {
        return place(assets() / relative, bytes);
    }
    fs::path placeData(const std::string& relative, const std::optional<std::string>& bytes) {
        return place(data() / relative, bytes);
    }

    // Runs the game on the script (its last line should dump to dumpFile()); `windowed`
    // draws offscreen through SDL, small, with the dummy sound driver.
    GameRun run(const std::string& script, std::vector<std::string> extra = {}, bool windowed = false) {
        const fs::path scriptFile = data_.path() / "script.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;
        std::error_code ec;
        fs::remove(dumpFile(), ec);
        std::vector<std::string> args = {"--assets", assets().string(), "--data-dir", data().string(),    "--seed",
                                         "3",        "--verbose",       "--script",   scriptFile.string()};
        testing_support::ChildOptions options;
        options.fileSizeLimit = fileSizeLimit;
        auto& environment = options.environment;
        if (windowed) {
            // --frames ends the run after the script: a window otherwise plays on.
            args.insert(args.end(), {"--size", "90x160", "--frames", "1"});
            environment = {{"SDL_VIDEODRIVER", "offscreen"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           // GL drivers keep their allocations to the end of the process.
                           {"ASAN_OPTIONS", "detect_leaks=0"}};
        } else {
            args.push_back("--headless");
        }
        args.insert(args.end(), extra.begin(), extra.end());
        GameRun r;
        r.child = testing_support::runChild(QUINTARO_GAME, args, options);
        r.errors = testing_support::linesStartingWith(r.child.err, "error: ");
        r.messages = testing_support::linesStartingWith(r.child.err, "quintaro: ");
        if (script.find("dump -") != std::string::npos) {
            auto parsed = nlohmann::json::parse(r.child.out, nullptr, false);
            if (!parsed.is_discarded()) r.dump = std::move(parsed);
        } else if (const auto text = engine::readWholeFile(dumpFile())) {
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (!parsed.is_discarded()) r.dump = std::move(parsed);
        }
        return r;
    }

    std::string dumpFile() const { return (data_.path() / "dump.json").string(); }

    // Largest file the game may write, as on a full disk (see ChildOptions); the script
    // should then dump to "-", which run() reads from the game's output.
    std::optional<long> fileSizeLimit;

private:
    static fs::path place(const fs::path& file, const std::optional<std::string>& bytes) {
        std::error_code ec;
        fs::remove_all(file, ec);
        fs::create_directories(file.parent_path());
        if (bytes) std::ofstream(file, std::ios::binary) << *bytes;
        else fs::create_directories(file / "inside");
        return file;
    }

    testing_support::TempDir assets_;
    testing_support::TempDir data_;
};

// The text of the first object of the dump with that name, if it has one.
inline std::optional<std::string> dumpedText(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump.at("objects"))
        if (o.at("name") == name && o.contains("text")) return o.at("text").get<std::string>();
    return std::nullopt;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

} // namespace app_test
