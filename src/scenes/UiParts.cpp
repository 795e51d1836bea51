/*
 * Builds screen-space UI trees from rectangle and text definitions. canvas makes the root and
 * element places an object with a UIRect under a parent; image and text start from element and add
 * what is drawn, while makeButton adds presses to an object that already exists.
 */
#include "scenes/UiParts.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <utility>

namespace scenes::ui {

using namespace engine;

// With the anchors apart, size is added to the stretched area, so it must be zero here: RectDef's
// default of 100 would reach past the parent.
RectDef fill() { return {.anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .size = Vec2(0.0f)}; }

// Both anchors fall on one point, so nothing stretches and size is the full size; the pivot keeps
// its default of 0.5, which makes position the centre's offset.
RectDef at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {.anchorMin = anchor, .anchorMax = anchor, .position = position, .size = size};
}

GameObject& canvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject& object = scene.createObject(name);
    object.addComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
}

GameObject& element(Scene& scene, const std::string& name, Transform& parent, const RectDef& def) {
    GameObject& object = scene.createObject(name, &parent);
    auto& rect = object.addComponent<UIRect>();
    rect.anchorMin = def.anchorMin;
    rect.anchorMax = def.anchorMax;
    rect.pivot = def.pivot;
    rect.anchoredPosition = def.position;
    rect.sizeDelta = def.size;
    return object;
}

GameObject& image(Scene& scene, const std::string& name, Transform& parent, const RectDef& rect,
                  const std::string& texture, Color color) {
    GameObject& object = element(scene, name, parent, rect);
    auto& picture = object.addComponent<UIImage>();
    if (!texture.empty()) picture.texture = scene.runtime().resources().loadTexture(texture);
    picture.color = color;
    return object;
}

UIText& text(Scene& scene, const std::string& name, Transform& parent, const RectDef& rect, const TextDef& def) {
    auto& label = element(scene, name, parent, rect).addComponent<UIText>();
    label.text = def.text;
    label.fontSize = def.fontSize;
    label.color = def.color;
    label.alignment = def.alignment;
    label.bold = def.bold;
    return label;
}

UIButton& makeButton(GameObject& object, std::function<void()> onPress) {
    auto& button = object.addComponent<UIButton>();
    button.onPress = std::move(onPress);
    return button;
}

// Being centred, the picture overhangs equally on opposite sides: on a 1080 x 1920 layout by (1620
// - 1080) / 2 = 270 left and right and by 480 above and below.
GameObject& backdrop(Scene& scene, const std::string& name, Transform& parent, const std::string& texture) {
    // The reference layout fits the screen, so the screen is at most 1080 wide and 2880
    // tall in reference pixels (9:24) or 1440 wide and 1920 tall (3:4): a 9:16 picture
    // 1620 x 2880 covers both.
    return image(scene, name, parent, at(Vec2(0.5f), Vec2(0.0f), {1620.0f, 2880.0f}), texture);
}

} // namespace scenes::ui
