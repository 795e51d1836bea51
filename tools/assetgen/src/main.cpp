// assetgen: writes every picture and sound of the game into an assets folder.
//
//   assetgen <assets-dir> [--only faces|textures|ui|sounds|icons] [--preview <dir>]
//   assetgen --icon <size> <file.png>     the app icon at one more size (Android's launcher)
//
// The output is fully determined by this program; run it again after a
// change and commit the files it rewrites.
#include "assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

// Runs one of two modes and returns 0 on success, 1 when start-up or writing fails and 2 for a
// wrong command line.
int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "--icon")) {
        // A wrong argument count becomes size 0, and atoi also gives 0 for text that is no number,
        // so one range test catches both.
        const int size = argc == 4 ? std::atoi(argv[2]) : 0;
        if (size < 16 || size > 4096) {
            std::fprintf(stderr, "usage: %s --icon <size 16..4096> <file.png>\n", argv[0]);
            return 2;
        }
        // IMG_Init returns the set of loaders that are ready, not an error code, hence the mask.
        // This mode does without SDL_ttf.
        if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            std::fprintf(stderr, "assetgen: SDL start-up failed: %s\n", SDL_GetError());
            return 1;
        }
        const bool ok = ag::drawIcon(size).savePng(argv[3]);
        if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", argv[3]);
        IMG_Quit();
        SDL_Quit();
        return ok ? 0 : 1;
    }
    std::string root, only, preview;
    for (int i = 1; i < argc; ++i) {
        // An option that comes last has no value to take, so it falls through to the '-' branch
        // and ends in the usage text.
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--preview") && i + 1 < argc) preview = argv[++i];
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: %s <assets-dir> [--only faces|textures|ui|sounds|icons] [--preview dir]\n",
                         argv[0]);
            return 2;
        } else root = argv[i];
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: %s <assets-dir> [--only faces|textures|ui|sounds|icons] [--preview dir]\n",
                     argv[0]);
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetgen: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = true;
    // An exception only clears ok, so the shutdown calls below still run.
    try {
        // An empty filter selects each step. Every call also tests ok, so the first step that
        // fails stops those after it.
        auto want = [&](const char* what) { return only.empty() || only == what; };
        if (ok && want("faces")) ok = ag::genFaces(root, preview);
        // Runs along with "faces", or by itself for "clear".
        if (ok && (want("faces") || only == "clear")) ok = ag::genClearFaces(root, preview);
        if (ok && want("textures")) ok = ag::genTextures(root, preview);
        if (ok && want("ui")) ok = ag::genUi(root, preview);
        if (ok && want("sounds")) ok = ag::genSounds(root);
        if (ok && want("icons")) ok = ag::genIcons(root, preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        ok = false;
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    if (!ok) {
        std::fprintf(stderr, "assetgen: failed\n");
        return 1;
    }
    std::printf("assetgen: assets written to %s\n", root.c_str());
    return 0;
}
