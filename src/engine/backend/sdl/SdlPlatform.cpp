/*
 * Builds the platform from its window, graphics, audio and services, and wraps a few SDL path and
 * file helpers for callers. The window opens first because the graphics part keeps a reference to
 * it; an error from either is returned at once, and whatever was already opened is released by its
 * owner.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlFile.h"
#include "engine/backend/sdl/SdlGraphics.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <utility>

namespace engine {

Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions& options,
                                                    std::unique_ptr<DeviceServices> services, SdlParts* parts) {
    auto window = SdlWindow::open(options);
    if (!window) return window.error();
    std::unique_ptr<SdlWindow> windowPart = std::move(window).value();
    auto graphics = SdlGraphics::open(*windowPart, options);
    if (!graphics) return graphics.error();
    std::unique_ptr<SdlGraphics> graphicsPart = std::move(graphics).value();
    auto audioPart = std::make_unique<SdlAudioDevice>(options.sound);
    // Taken before the moves below, which leave these owners null. The caller's pointers are
    // borrowed: the platform receives the ownership, so they must not be deleted or used after
    // their parts are gone.
    if (parts) *parts = {windowPart.get(), graphicsPart.get(), audioPart.get()};
    return std::make_unique<Platform>(std::move(windowPart), std::move(graphicsPart), std::move(audioPart),
                                      std::move(services));
}

Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions& options, SdlParts* parts) {
    return createSdlPlatform(options, std::make_unique<SdlServices>(), parts);
}

std::filesystem::path sdlDataFolder(const std::string& organisation, const std::string& app) {
    char* path = SDL_GetPrefPath(organisation.c_str(), app.c_str());
    // Without a folder from SDL, the data path is relative to the working directory, as in
    // ./organisation/app; this function does not create it.
    if (!path) return std::filesystem::path(".") / organisation / app;
    std::filesystem::path out(path);
    // SDL allocated the string, so it goes back through SDL_free, after the path has copied it.
    SDL_free(path);
    return out;
}

std::optional<std::filesystem::path> sdlBasePath() {
    char* path = SDL_GetBasePath();
    if (!path) return std::nullopt;
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::optional<std::string> sdlReadFile(const std::filesystem::path& file) { return readFileWithSdl(file); }
bool sdlFileExists(const std::filesystem::path& file) { return fileExistsForSdl(file); }

} // namespace engine
