// quintaro: the game. With a window it plays like the phone game (the mouse as one
// finger); with --headless it runs the same scenes without one, for tests and scripts.

#include "app/AssetsCheck.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/Application.h"
#include "engine/FileUtil.h"
#include "engine/ResourceName.h"
#include "engine/Runtime.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "scenes/GameScenes.h"

#ifdef QUINTARO_HAVE_SDL_BACKEND
#include "engine/backend/sdl/SdlPlatform.h"
#endif

#include <cstdlib>
#include <iostream>
#include <random>

namespace {

constexpr const char* kPublisher = "Tavren";
constexpr const char* kGame = "Quintaro";

std::filesystem::path defaultDataFolder() {
#ifdef QUINTARO_HAVE_SDL_BACKEND
    return engine::sdlDataFolder(kPublisher, kGame);
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = xdg && *xdg ? xdg : (home ? std::filesystem::path(home) / ".local/share" : ".");
    return base / kPublisher / kGame;
#endif
}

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

} // namespace

int main(int argc, char** argv) {
    const auto parsed = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << "quintaro: " << parsed.error().message << '\n' << app::usageText();
        return 2;
    }
    const app::CommandLine& o = parsed.value();
    if (o.help) {
        std::cout << app::usageText();
        return 0;
    }

    std::optional<std::string> script;
    if (o.script) {
        script = engine::readWholeFile(*o.script);
        if (!script) return fail("cannot read script " + o.script->string(), 2);
    }

    engine::RuntimeConfig config;
    config.assetsDir = o.assets.value_or(QUINTARO_ASSETS_DIR);
    // The game reads its layout files as "Levels/<name>"; --levels serves them from DIR.
    if (o.levels) config.mounts.push_back({"Levels/", *o.levels});
    config.dataDir = o.dataDir.value_or(defaultDataFolder());
    config.language = o.lang ? languageOption(*o.lang) : "";
    config.seed = o.seed.value_or(std::random_device{}());
    config.echoLog = o.verbose || !o.headless;
    // Scripted and counted runs step time exactly, so they repeat frame for frame.
    const bool scripted = script || o.frames;
    config.fixedStep = o.headless || scripted ? 1.0 / 60.0 : 0.0;

    // A folder that cannot start the game stops it here, before any window opens.
    if (auto usable = app::checkAssets(config); !usable) return fail(usable.error().message, 1);

    std::unique_ptr<engine::Platform> platform;
    if (o.headless) {
        if (o.screenshot) return fail("--screenshot needs a window (drop --headless)", 2);
        platform = std::make_unique<engine::HeadlessPlatform>(o.size.value_or(glm::ivec2(1080, 1920)));
    } else {
#ifdef QUINTARO_HAVE_SDL_BACKEND
        engine::SdlPlatformOptions sdl;
        sdl.title = kGame;
        sdl.windowSize = o.size.value_or(glm::ivec2(540, 960));
        sdl.assetsDir = config.assetsDir;
        auto window = engine::createSdlPlatform(sdl);
        if (!window) return fail("cannot open a window: " + window.error().message, 1);
        platform = std::move(window).value();
#else
        return fail("this build has no window backend; run with --headless", 1);
#endif
    }

    engine::Runtime runtime(config, std::move(platform));
#ifdef QUINTARO_HAVE_SDL_BACKEND
    // With a window, assets come through SDL_RWops, as they must from an Android APK.
    if (!o.headless) {
        runtime.resources().setFileReader(engine::sdlReadFile);
        runtime.resources().setFileProbe(engine::sdlFileExists);
    }
#endif
    scenes::registerGameScenes(runtime);
    if (!runtime.loadSceneNow(runtime.scenes().nameAt(0).value_or(""))) return fail("no start scene registered", 1);

    return app::runGame(runtime, o, script, std::cout, std::cerr);
}
