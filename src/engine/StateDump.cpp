/*
 * Builds one JSON snapshot of the running game, walking the scene's objects and then the overlay's
 * into a single list. The log and sound entries are taken from the runtime as the snapshot is
 * made, so calling this is not a pure read.
 */
#include "engine/StateDump.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <cmath>

namespace engine {

namespace {

// Rounded so that dumps are easy to read and compare; the run itself is exact.
double rounded(double v) {
    // Keeps five decimals: 1.234567 becomes 1.23457.
    const double r = std::round(v * 1e5) / 1e5;
    // A tiny negative such as -0.000001 rounds to -0.0, which equals 0.0 and is replaced by it, so
    // no minus sign shows in the dump.
    return r == 0.0 ? 0.0 : r;
}

} // namespace

nlohmann::json dumpState(Runtime& runtime) {
    Scene& scene = runtime.scene();
    nlohmann::json objects = nlohmann::json::array();
    auto add = [&objects](const Scene& from) {
        for (const auto& o : from.objects()) {
            const Vec3 p = o->transform().position();
            nlohmann::json entry{{"name", o->name()},
                                 {"tag", o->tag()},
                                 {"active", o->activeInHierarchy()},
                                 {"position", {rounded(p.x), rounded(p.y), rounded(p.z)}}};
            // A TextMesh wins over a UIText, and an object with neither has no "text" key.
            if (auto* label = o->getComponent<TextMesh>()) entry["text"] = label->text;
            else if (auto* text = o->getComponent<UIText>()) entry["text"] = text->text;
            objects.push_back(std::move(entry));
        }
    };
    add(scene);
    // What lies over the scene is on the player's screen too.
    if (const Scene* overlay = runtime.overlayIfAny()) add(*overlay);
    return {{"scene", scene.name()},
            {"frame", runtime.time().frameCount()},
            {"time", rounded(runtime.time().timeExact())},
            {"objects", std::move(objects)},
            {"prefs", runtime.prefs().toJson()},
            {"log", runtime.log().takeSinceLastDump()},
            {"sounds", runtime.audio().takeSinceLastDump()}};
}

} // namespace engine
