// quintaro: the game. With a window it plays like the phone game (the mouse as one
// finger); with --headless it runs the same scenes without one, for tests and scripts.

#include "app/AssetsCheck.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/search/AssetSearch.h"
#include "engine/Application.h"
#include "engine/DataFolderLock.h"
#include "engine/FileUtil.h"
#include "engine/ResourceName.h"
#include "engine/Result.h"
#include "engine/Runtime.h"
#include "engine/StopSignal.h"
#include "engine/StoredFile.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "scenes/GameScenes.h"

#ifdef QUINTARO_HAVE_SDL_BACKEND
#include "engine/backend/sdl/SdlPlatform.h"
// On Android, SDL's activity calls the game as SDL_main; this header renames main so. On
// the desktop it changes nothing.
#include <SDL2/SDL_main.h>
#endif
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/BrowserAssets.h"
#include "engine/backend/web/BrowserPlatform.h"
#include "engine/backend/web/BrowserServices.h"
#endif

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

namespace {

constexpr const char* kPublisher = "Tavren";
constexpr const char* kGame = "Quintaro";
// The id of the desktop entry and the AppStream metadata, which want it in lower case; the
// app store's id is "com.Palvo.Quintaro".
constexpr const char* kDesktopId = "com.palvo.quintaro";

std::filesystem::path defaultDataFolder() {
#if defined(__EMSCRIPTEN__)
    // A page's storage is its own already: no folder per publisher and game.
    return engine::browserDataFolder();
#elif defined(QUINTARO_HAVE_SDL_BACKEND)
    return engine::sdlDataFolder(kPublisher, kGame);
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = xdg && *xdg ? xdg : (home ? std::filesystem::path(home) / ".local/share" : ".");
    return base / kPublisher / kGame;
#endif
}

#ifndef QUINTARO_ASSETS_DIR
// The folder of this program, as the platform reports it; none where programs have no
// folder of their own (Android: the assets are read from the APK by relative path).
std::optional<std::filesystem::path> programFolder() {
#ifdef QUINTARO_HAVE_SDL_BACKEND
    return engine::sdlBasePath();
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path();
#endif
}
#endif

std::string languageOption(const std::string& lang) {
    // A value that is no plain name is passed on as it is, so that the game refuses it
    // with its own error line instead of reading it silently as some locale.
    if (!engine::checkResourceName(lang)) return lang;
    return engine::Application::isLanguageName(lang) ? lang : engine::Application::languageFromLocale(lang);
}

int fail(const std::string& message, int code) {
    std::cerr << "quintaro: " << message << '\n';
    return code;
}

// --assets wins; otherwise the installed layout, then the build tree. Empty when there is
// no program folder to look from; an error text when nothing holds the assets.
engine::Result<std::filesystem::path> assetsFolder(const app::CommandLine& o) {
    if (o.assets) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*o.assets, ec))
            return engine::Error{"--assets: no such folder " + o.assets->string()};
        return *o.assets;
    }
#ifdef QUINTARO_ASSETS_DIR
    // A build that packs the assets at a fixed folder (the browser page's file system).
    return std::filesystem::path(QUINTARO_ASSETS_DIR);
#else
    const auto folder = programFolder();
    if (!folder) return std::filesystem::path();
    const app::AssetSearch search(*folder, QUINTARO_BUILD_TREE_ASSETS);
    if (auto found = search.find()) return *found;
    std::string looked;
    for (const auto& dir : search.candidates()) looked += (looked.empty() ? "" : ", ") + dir.string();
    return engine::Error{"cannot find the game's assets (looked in " + looked + "); give --assets DIR"};
#endif
}

int run(int argc, char** argv) {
    const auto parsed = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << "quintaro: " << parsed.error().message << '\n' << app::usageText();
        return 2;
    }
    const app::CommandLine& o = parsed.value();
    if (o.help) {
        std::cout << app::helpText();
        return 0;
    }
    if (o.version) {
        std::cout << app::versionText();
        return 0;
    }
    const auto assets = assetsFolder(o);
    // No assets folder is a game that cannot start, as one without its string tables is.
    if (!assets) return fail(assets.error().message, 1);

    std::optional<std::string> script;
    if (o.script) {
        // The player names the script: a pipe is read as well (--script <(...)), up to a cap.
        std::ifstream in(*o.script, std::ios::binary);
        if (!in) return fail("cannot read script " + o.script->string(), 2);
        std::string text;
        char chunk[65536];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
            if (text.size() > engine::fileCap::kTable)
                return fail("script " + o.script->string() + " is longer than " +
                                std::to_string(engine::fileCap::kTable) + " bytes",
                            2);
        }
        if (in.bad()) return fail("cannot read script " + o.script->string(), 2);
        script = std::move(text);
    }

    engine::RuntimeConfig config;
    config.assetsDir = assets.value();
    // The game reads its layout files as "Levels/<name>"; --levels serves them from DIR.
    if (o.levels) config.mounts.push_back({"Levels/", *o.levels});
    config.dataDir = o.dataDir.value_or(defaultDataFolder());
    config.language = o.lang ? languageOption(*o.lang) : "";
    config.seed = o.seed.value_or(std::random_device{}());
    // A window shows the game's errors on standard error; its chatter (adverts loading,
    // levels chosen) stays in the log unless asked for.
    config.echoLog = o.verbose || !o.headless;
    config.echoErrorsOnly = !o.verbose;
    // Scripted and counted runs step time exactly, so they repeat frame for frame.
    const bool scripted = script || o.frames;
    config.fixedStep = o.headless || scripted ? 1.0 / 60.0 : 0.0;

    // A folder that cannot start the game stops it here, before any window opens.
    if (auto usable = app::checkAssets(config); !usable) return fail(usable.error().message, 1);

    // Before SDL starts, which then leaves the handlers alone: SIGTERM closes the game as a
    // window close does, with or without a window.
    engine::installStopSignalHandlers();

    std::unique_ptr<engine::Platform> platform;
    if (o.headless) {
        if (o.screenshot) return fail("--screenshot needs a window (drop --headless)", 2);
        platform = engine::createHeadlessPlatform(o.size.value_or(glm::ivec2(1080, 1920)));
    } else {
#ifdef QUINTARO_HAVE_SDL_BACKEND
        engine::SdlPlatformOptions sdl;
        sdl.title = kGame;
        sdl.appId = kDesktopId;
        sdl.icon = "icons/64.png";
        sdl.windowSize = o.size.value_or(glm::ivec2(540, 960));
        sdl.assetsDir = config.assetsDir;
        sdl.programCache = config.dataDir / "program-cache";
#ifdef __EMSCRIPTEN__
        auto window = engine::createBrowserPlatform(sdl);
#else
        auto window = engine::createSdlPlatform(sdl);
#endif
        if (!window) return fail("cannot open a window: " + window.error().message, 1);
        platform = std::move(window).value();
#else
        return fail("this build has no window backend; run with --headless", 1);
#endif
    }

    // Before the runtime reads the stores: a second game on one data folder stores nothing.
    const engine::DataFolderLock lock(config.dataDir);
    if (!lock.held()) {
        engine::StoredFile::setReadOnly(true);
        std::cerr << "quintaro: " << lock.why() << "; this game plays on and stores nothing\n";
    }
    engine::Runtime runtime(config, std::move(platform));
    if (!lock.held()) runtime.log().info(lock.why() + "; this game plays on and stores nothing");
#ifdef QUINTARO_HAVE_SDL_BACKEND
    // With a window, assets come through SDL_RWops, as they must from an Android APK.
    if (!o.headless) {
        runtime.resources().setFileReader(engine::sdlReadFile);
        runtime.resources().setFileProbe(engine::sdlFileExists);
    }
#endif
#ifdef __EMSCRIPTEN__
    engine::expectBrowserLateAssets(runtime);
#endif
    scenes::registerGameScenes(runtime);
    if (!runtime.loadSceneNow(runtime.scenes().nameAt(0).value_or(""))) return fail("no start scene registered", 1);

    return app::runGame(runtime, o, script, std::cout, std::cerr);
}

} // namespace

// Anything thrown past the game (out of memory, a library's own exception) ends the run
// with its message and status 1, not with an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(std::string("stopped by an error: ") + e.what(), 1);
    } catch (...) {
        return fail("stopped by an unknown error", 1);
    }
}
