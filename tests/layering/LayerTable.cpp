#include "LayerTable.h"

#include <functional>
#include <stdexcept>

namespace layering {

namespace {

// Why this order, from the bottom:
// - basics: engine/Result.h (Result<T> and Error) and engine/Xoshiro256.h (the game's
//   random-number generator) are header-only and standard library only, shared by every
//   layer, the board model included, so the level tool deals as the game does.
// - engine: the platform layer knows nothing of the game. Its backends sit above it, so the
//   core never reaches the window, GL or sound device it runs on; the headless and SDL
//   backends are alternatives and do not know each other. The web backend composes the
//   browser's platform from the SDL backend's window, renderer and sound with services of
//   its own, so it stands on the SDL backend, which knows nothing of it.
// - adsdk: a stand-in for an outside advertising SDK, which knows only the platform.
// - board model: the rules of a board (layout files, free blocks, dealing, the free-pair
//   count) need nothing but the standard library and GLM, so the levels tool and the tests
//   use them without a scene. The solver searches the model.
// - board scene: the model put into scene objects (the level board, the catalogue).
// - services: shared state, settings and prefs, localisation; the shared state holds the
//   board's catalogue, and adverts go through the ad SDK.
// - gameplay, frontend, scenes, app: each builds on the one before it; gameplay also asks the
//   solver whether the board in play can still be cleared. The frontend's
//   carousel reuses the play scene's touch reader; scenes assemble the objects of both; the
//   app picks a backend and starts the scenes.
// - asset search: where a program finds the game's assets, standard library only, shared by
//   the app and the levels tool.
// - tools: quintaro-levels reads and solves layouts as the game does, through the model.
const std::vector<Layer> kLayers = {
    {"basics", {"src/engine/Result.h", "src/engine/Xoshiro256.h"}, {}, std::vector<std::string>{}},
    {"engine", {"src/engine"}, {"basics"}, std::nullopt},
    {"headless backend", {"src/engine/backend/headless"}, {"engine"}, std::nullopt},
    {"sdl backend", {"src/engine/backend/sdl"}, {"engine"}, std::nullopt},
    {"web backend", {"src/engine/backend/web"}, {"sdl backend"}, std::nullopt},
    {"adsdk", {"src/adsdk"}, {"engine"}, std::nullopt},
    {"board model", {"src/board/model"}, {"basics"}, std::vector<std::string>{"glm/"}},
    {"solver", {"src/board/solver"}, {"board model"}, std::vector<std::string>{"glm/"}},
    {"board scene", {"src/board"}, {"board model", "engine"}, std::nullopt},
    {"services", {"src/services"}, {"board scene", "adsdk"}, std::nullopt},
    {"gameplay", {"src/gameplay"}, {"services", "solver"}, std::nullopt},
    {"frontend", {"src/frontend"}, {"gameplay"}, std::nullopt},
    {"scenes", {"src/scenes"}, {"frontend"}, std::nullopt},
    {"asset search", {"src/app/search"}, {}, std::vector<std::string>{}},
    {"app", {"src/app"}, {"scenes", "headless backend", "sdl backend", "web backend", "asset search"}, std::nullopt},
    {"tools", {"tools/levels"}, {"solver", "asset search"}, std::nullopt},
};

const Layer& find(const std::vector<Layer>& table, const std::string& name) {
    for (const Layer& layer : table)
        if (layer.name == name) return layer;
    throw std::logic_error("layer table: unknown layer \"" + name + "\"");
}

} // namespace

const std::vector<Layer>& layerTable() { return kLayers; }

std::vector<std::string> reachableLayers(const std::vector<Layer>& table, const std::string& layer) {
    std::vector<std::string> reached;
    std::vector<std::string> path; // the walk from `layer` down, to spot a circle
    const std::function<void(const std::string&)> visit = [&](const std::string& name) {
        for (const std::string& open : path)
            if (open == name) throw std::logic_error("layer table: \"" + name + "\" uses itself through its uses");
        const Layer& current = find(table, name);
        for (const std::string& done : reached)
            if (done == name) return;
        path.push_back(name);
        for (const std::string& below : current.uses) visit(below);
        path.pop_back();
        reached.push_back(name);
    };
    visit(layer);
    return reached;
}

} // namespace layering
