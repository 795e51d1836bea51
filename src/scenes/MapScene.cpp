#include "scenes/MapScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "scenes/MapPath.h"
#include "scenes/MenuLandscapeLayout.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneParts.h"
#include "scenes/UiParts.h"
#include "services/CampaignNodes.h"
#include "services/InitLevelsForMap.h"
#include "services/Level.h"
#include "services/Localization.h"
#include "services/MapBackButton.h"
#include "services/MapLevelManager.h"
#include "services/StaticSettingsForMap.h"

#include <cmath>
#include <string>
#include <vector>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using namespace scenes::ui;

// The map's levels, bottom to top (the node list is shared with a kept campaign game).
const auto kNodes = GameSettings::campaignNodes();
const int kNodeCount = static_cast<int>(kNodes.size());

// A node is 250 reference pixels drawn at this scale; the node to play next is drawn at
// the map manager's larger open scale.
constexpr float kNodeSize = 250.0f;
constexpr float kNodeScale = 0.56f;

using menu::kInk;
// Warm and dark enough to read on the light map.
const Color kMarkColor{0.86f, 0.42f, 0.04f, 1.0f};

GameObject& buildLoading(Scene& scene, engine::Transform& root) {
    GameObject& loading = image(scene, "Loading", root, fill(), "", Color(0.02f, 0.12f, 0.09f, 1.0f));
    image(scene, "LoadingIcon", loading.transform(), at(Vec2(0.5f), {0.0f, 60.0f}, Vec2(180.0f)), "ui/loading");
    text(scene, "LoadingText", loading.transform(), at(Vec2(0.5f), {0.0f, -100.0f}, {800.0f, 80.0f}),
         {.text = Tavren::Localization::GetString("loading"), .fontSize = 48.0f});
    loading.setActive(false);
    return loading;
}

Level& buildNode(Scene& scene, GameObject& content, MapLevelManager& manager, int index) {
    const GameSettings::CampaignNode& def = kNodes[static_cast<std::size_t>(index)];
    const std::string name = "Level" + std::to_string(index + 1);
    const float y = mappath::nodeY(index);
    GameObject& node = element(scene, name, content.transform(),
                               {.anchorMin = {0.5f, 0.0f},
                                .anchorMax = {0.5f, 0.0f},
                                .position = {mappath::roadX(y), y},
                                .size = Vec2(kNodeSize)});
    node.transform().setLocalScale(Vec3(kNodeScale));
    GameObject& closed = image(scene, name + "Closed", node.transform(), fill(), "ui/map_node_closed");
    GameObject& opened = image(scene, name + "Opened", node.transform(), fill(), "ui/map_node_open");
    GameObject& completed = image(scene, name + "Completed", node.transform(), fill(), "ui/map_node_solved");
    opened.setActive(false);
    completed.setActive(false);
    // The number stands on a plate below the disc, where it reads on every look.
    GameObject& plate = image(scene, name + "Plate", node.transform(), at({0.5f, 0.0f}, {0.0f, 6.0f}, {150.0f, 76.0f}),
                              "ui/map_node_plate");
    engine::UIText& number = text(scene, name + "Text", plate.transform(), fill(),
                                  {.text = "", .fontSize = 54.0f, .color = kInk, .bold = true});

    // The layout's difficulty marks over the disc; the map set-up writes them. The box holds
    // a whole line of five marks at this size.
    engine::UIText& marks =
        text(scene, name + "Difficulty", node.transform(), at({0.5f, 1.0f}, {0.0f, 14.0f}, {360.0f, 92.0f}),
             {.text = "", .fontSize = 76.0f, .color = kMarkColor, .bold = true});

    auto& level = node.addComponent<Level>();
    level.LevelName = def.levelName;
    level.LevelType = def.type;
    level.MapSkin = def.skin;
    level.Map = &content;
    level.LevelClosed = &closed;
    level.LevelOpened = &opened;
    level.LevelCompleted = &completed;
    level.Text = &number.gameObject();
    level.Difficulty = &marks.gameObject();
    // The padlock means what it shows: only open and completed nodes play.
    makeButton(node, [&level] {
        if (!(level.LevelClosed && level.LevelClosed->activeSelf())) level.StartLevel();
    });
    manager.MapLevels.emplace_back(&node);
    return level;
}

void buildMap(Scene& scene) {
    // Before the map manager: its set-up reads the catalogue this one builds.
    scene.createObject("InitLevelsForMap").addComponent<InitLevelsForMap>();

    GameObject& root = canvas(scene, "Canvas");
    // Beside the map on screens wider than it: the menus' backdrop, grown to cover them;
    // on narrower screens the map covers everything and the backdrop is not drawn.
    GameObject& sides = backdrop(scene, "mapSides", root.transform(), "ui/splash_bg");
    auto& layout = scene.createObject("mapLayout").addComponent<MenuLandscapeLayout>();
    layout.cover(*sides.getComponent<engine::UIRect>(), kBackdropAspect);
    layout.relaid = [&sides, &runtime = scene.runtime()](bool) {
        const glm::ivec2 screen = runtime.screenSize();
        sides.setActive(static_cast<float>(screen.x) / engine::Canvas::scaleFactor(screen) > mappath::kWidth);
    };
    GameObject& view = element(scene, "MapScrollView", root.transform(), fill());
    auto& scroll = view.addComponent<engine::UIScrollView>();
    const float height = mappath::mapHeight(kNodeCount);
    // The map's bottom edge on the screen's; it stands at the x that the restored map takes.
    GameObject& content = element(scene, "Content", view.transform(),
                                  {.anchorMin = {0.5f, 0.0f},
                                   .anchorMax = {0.5f, 0.0f},
                                   .pivot = {0.5f, 0.0f},
                                   .position = {MapLevelManager::kRestoredX, 0.0f},
                                   .size = {mappath::kWidth, height}});
    scroll.content = &content;
    auto& manager = content.addComponent<MapLevelManager>();

    const int tiles = static_cast<int>(std::ceil(height / mappath::kTileHeight));
    for (int k = 0; k < tiles; ++k)
        image(scene, "mapTile" + std::to_string(k), content.transform(),
              {.anchorMin = {0.5f, 0.0f},
               .anchorMax = {0.5f, 0.0f},
               .pivot = {0.5f, 0.0f},
               .position = {0.0f, static_cast<float>(k) * mappath::kTileHeight},
               .size = {mappath::kWidth, mappath::kTileHeight}},
              "ui/map_" + std::to_string(k % mappath::kTileCount));

    std::vector<Level*> nodes;
    nodes.reserve(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i) nodes.push_back(&buildNode(scene, content, manager, i));

    GameObject& back = image(scene, "mapBackButton", root.transform(),
                             at({0.0f, 1.0f}, {120.0f, -120.0f}, Vec2(170.0f)), "ui/btn_back");
    back.addComponent<engine::Animation>().addClip(pressClip("PushButton"));
    auto& backButton = back.addComponent<MapBackButton>();
    makeButton(back, [&backButton] { backButton.GoToMainMenu(); });

    // Last, so that it covers everything when it shows.
    GameObject& loading = buildLoading(scene, root.transform());
    for (Level* node : nodes) node->Loading = &loading;

    scene.createObject("ButtonClickSound").addComponent<engine::AudioSource>("sounds/click");
}

} // namespace

void registerMapScene(engine::Runtime& runtime) { runtime.scenes().registerScene("Map", buildMap); }

} // namespace scenes
