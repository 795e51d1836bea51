/*
 * Reads a scene into the flat list a frame is drawn from and hashes that list, so a caller can
 * tell whether the picture changed and which objects changed it. Scene::buildDrawList first
 * collects the world items and canvases from the components, then the UI items canvas by canvas,
 * and only then hashes everything. Each object carries two looks: lookNow_, rewritten by every
 * build, and lookDrawn_, which markLookDrawn copies from it. The comparison is therefore always
 * between the latest build and the last one marked.
 */
#include "engine/DrawList.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LookHash.h"
#include "engine/Scene.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// An object that draws nothing; one never hashed is 0.
constexpr std::uint64_t kDrawsNothing = 1;

void hashTexture(LookHash& look, const Texture& texture) {
    const auto& [path, file] = texture;
    look.add(path);
    look.add(file);
}

void hashMaterial(LookHash& look, const Material& material) {
    const auto& [color, texture, sideTexture, transparent, unlit] = material;
    look.add(color);
    hashTexture(look, texture);
    hashTexture(look, sideTexture);
    look.add(transparent);
    look.add(unlit);
}

// Both switches count: a disabled component draws nothing, nor does an enabled one whose object or
// one of its ancestors is inactive.
bool drawsNow(const Component& c) { return c.enabled && c.gameObject().activeInHierarchy(); }

// Reuses the list's earlier items, so a resting scene's strings keep their storage.
template <class T>
T& slot(std::vector<T>& items, std::size_t& used) {
    // A reused item still holds an earlier build's values, so the caller has to assign every
    // field. The reference lasts only until the next call, which may grow the vector and move its
    // items.
    if (used == items.size()) items.emplace_back();
    return items[used++];
}

// The screen area the object may draw in: the intersection of its scroll views.
bool clipOf(const GameObject& object, Rect& clip) {
    bool clipped = false;
    // The walk starts at the parent, so a scroll view does not clip its own object's image or
    // text. With no scroll view above, `clip` stays as the caller set it.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.getComponent<UIScrollView>()) continue;
        const auto* rect = o.getComponent<UIRect>();
        if (!rect) continue;
        const Rect r = rect->screenRect();
        // Nested views narrow the area: one spanning x 0 to 100 inside another spanning 50 to 200
        // leaves 50 to 100.
        clip = clipped ? Rect{glm::max(clip.min, r.min), glm::min(clip.max, r.max)} : r;
        clipped = true;
    }
    return clipped;
}

} // namespace

void hashDrawItem(LookHash& look, const DrawCamera& item) {
    // The key is an address and stays out of the hash here and in the overloads below;
    // buildDrawList mixes in the object's id instead.
    const auto& [object, view, projection, position, background] = item;
    look.add(view);
    look.add(projection);
    look.add(position);
    look.add(background);
}

void hashDrawItem(LookHash& look, const DrawLight& item) {
    const auto& [object, type, color, intensity, range, position, rotation] = item;
    look.add(type);
    look.add(color);
    look.add(intensity);
    look.add(range);
    look.add(position);
    look.add(rotation);
}

void hashDrawItem(LookHash& look, const DrawMesh& item) {
    const auto& [object, shape, material, customShape, size, offset, sortingOrder, world, skyTurn] = item;
    look.add(shape);
    hashMaterial(look, material);
    look.add(customShape);
    look.add(size);
    look.add(offset);
    look.add(sortingOrder);
    look.add(world);
    look.add(skyTurn);
}

void hashDrawItem(LookHash& look, const DrawLabel& item) {
    const auto& [object, text, characterSize, color, anchor, bold, wrapWidth, sortingOrder, world] = item;
    look.add(text);
    look.add(characterSize);
    look.add(color);
    look.add(anchor);
    look.add(bold);
    look.add(wrapWidth);
    look.add(sortingOrder);
    look.add(world);
}

void hashDrawItem(LookHash& look, const DrawUi& item) {
    const auto& [object, rect, textScale, clipped, clip, hasImage, texture, imageColor, tint, preserveAspect, hasText,
                 text, fontSize, textColor, alignment, bold] = item;
    look.add(rect);
    look.add(textScale);
    look.add(clipped);
    look.add(clip);
    look.add(hasImage);
    hashTexture(look, texture);
    look.add(imageColor);
    look.add(tint);
    look.add(preserveAspect);
    look.add(hasText);
    look.add(text);
    look.add(fontSize);
    look.add(textColor);
    look.add(alignment);
    look.add(bold);
}

const DrawList& Scene::buildDrawList(LookHash& look, LookChanges* changes, DrawLayers layers) {
    DrawList& list = drawList_;
    // Objects that get no item in this build keep this value, which is how a hidden object shows
    // up as changed against its earlier look.
    for (const auto& o : objects_) o->lookNow_ = kDrawsNothing;
    // Each item goes into the frame's hash and into its object's own look.
    auto hashed = [&look](char kind, const auto& item) {
        // Hashed apart from the frame, so one value serves both the frame's hash and the object's
        // look. An object with several items, such as a mesh and a label, folds them in one after
        // the other, and the multiplication makes their order count.
        LookHash own;
        hashDrawItem(own, item);
        // With the id, two objects that look alike still hash differently, so one replacing the
        // other changes the frame's hash.
        own.add(item.object->id());
        look.add(kind);
        look.add(own.value());
        // Bit 1 set: never kDrawsNothing nor 0.
        item.object->lookNow_ = ((item.object->lookNow_ ^ own.value()) * 0x9e3779b97f4a7c15ULL) | 2;
    };

    std::size_t meshes = 0, labels = 0, lights = 0, ui = 0;
    list.camera.reset();
    canvases_.clear();
    for (Component* c : components_) {
        // A removed component may still be in the list until its memory goes, so it is skipped
        // here.
        if (c->removed_ || !drawsNow(*c)) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c)) {
            canvases_.push_back(canvas);
            continue;
        }
        // Canvases were collected above, so the UI is still built; the world counters stay at zero
        // and the resizes below empty those lists.
        if (layers == DrawLayers::UiOnly) continue;
        const Transform& t = c->transform();
        if (const auto* m = dynamic_cast<const MeshRenderer*>(c)) {
            DrawMesh& item = slot(list.meshes, meshes);
            item.object = c->owner_;
            item.shape = m->shape;
            item.material = m->material;
            item.customShape = m->customShape;
            item.size = m->size;
            item.offset = m->offset;
            item.sortingOrder = m->sortingOrder;
            item.world = t.localToWorldMatrix();
            // Only the sky reads its angle here; a fixed zero for other shapes keeps the field
            // from adding anything to their hash.
            item.skyTurn = m->shape == MeshShape::Sky ? t.eulerAngles().z : 0.0f;
        } else if (const auto* text = dynamic_cast<const TextMesh*>(c)) {
            if (text->text.empty()) continue;
            DrawLabel& item = slot(list.labels, labels);
            item.object = c->owner_;
            item.text = text->text;
            item.characterSize = text->characterSize;
            item.color = text->color;
            item.anchor = text->anchor;
            item.bold = text->bold;
            item.wrapWidth = text->wrapWidth;
            item.sortingOrder = text->sortingOrder;
            item.world = t.localToWorldMatrix();
        } else if (const auto* light = dynamic_cast<const Light*>(c)) {
            DrawLight& item = slot(list.lights, lights);
            item.object = c->owner_;
            item.type = light->type;
            item.color = light->color;
            item.intensity = light->intensity;
            item.range = light->range;
            item.position = t.position();
            item.rotation = t.rotation();
        } else if (const auto* camera = dynamic_cast<const Camera*>(c); camera && !list.camera) {
            // The first camera that passes drawsNow wins, in component order; later ones are
            // ignored.
            list.camera = DrawCamera{c->owner_, camera->viewMatrix(), camera->projectionMatrix(), t.position(),
                                     camera->backgroundColor};
        }
    }
    // Cuts off items left from a fuller earlier build, which would otherwise be drawn and hashed
    // again.
    list.meshes.resize(meshes);
    list.labels.resize(labels);
    list.lights.resize(lights);

    // The canvases by sorting order, and within each the objects under it in creation order.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (const Canvas* canvas : canvases_) {
        const Transform& root = canvas->transform();
        for (const auto& object : objects_) {
            // The cheap tests first: most objects of a play scene are the board's.
            const auto* rect = object->getComponent<UIRect>();
            if (!rect || object->destroyed()) continue;
            // The canvas's own object counts as part of the canvas, so an image placed directly on
            // it is drawn too.
            if (&object->transform() != &root && !object->transform().isChildOf(root)) continue;
            if (!object->activeInHierarchy()) continue;
            const auto* image = object->getComponent<UIImage>();
            const auto* text = object->getComponent<UIText>();
            const bool hasImage = image && image->enabled, hasText = text && text->enabled;
            // One object gives a single item holding its image, its text or both.
            if (!hasImage && !hasText) continue;
            DrawUi& item = slot(list.ui, ui);
            item.object = object.get();
            item.rect = rect->screenRect();
            item.textScale = rect->treeScale().y;
            item.clip = Rect{};
            item.clipped = clipOf(*object, item.clip);
            item.hasImage = hasImage;
            if (hasImage) {
                const auto* button = object->getComponent<UIButton>();
                item.texture = image->texture;
                item.imageColor = image->color;
                item.tint = button && button->enabled && !button->interactable ? kDisabledTint : Color(1.0f);
                item.preserveAspect = image->preserveAspect;
            } else {
                // The slot may have held an image before. Resetting the unused fields keeps
                // leftovers out of the hash, where they would make an unchanged object look
                // changed; the text branch below does the same.
                item.texture.path.clear();
                item.texture.file.clear();
                item.imageColor = item.tint = Color(1.0f);
                item.preserveAspect = false;
            }
            item.hasText = hasText;
            if (hasText) {
                item.text = text->text;
                item.fontSize = text->fontSize;
                item.textColor = text->color;
                item.alignment = text->alignment;
                item.bold = text->bold;
            } else {
                item.text.clear();
                item.fontSize = 0.0f;
                item.textColor = Color(1.0f);
                item.alignment = TextAnchor::MiddleCenter;
                item.bold = false;
            }
        }
    }
    list.ui.resize(ui);

    // Hashing waits until the lists are final, since items in a growing vector can move and the UI
    // order depends on the sorted canvases.
    if (list.camera) hashed('C', *list.camera);
    for (const DrawLight& item : list.lights) hashed('L', item);
    for (const DrawMesh& item : list.meshes) hashed('M', item);
    for (const DrawLabel& item : list.labels) hashed('T', item);
    for (const DrawUi& item : list.ui) hashed('U', item);
    look.add(std::array<std::size_t, 4>{list.lights.size(), list.meshes.size(), list.labels.size(), list.ui.size()});

    if (changes) {
        std::size_t stillThere = 0;
        for (const auto& o : objects_) {
            // Counts objects that drew something at the last mark and are still in the scene. If 5
            // drew then and 4 are found now, one has left and can no longer be listed in
            // `objects`, so `removed` reports it. A drawn object that was merely hidden still
            // counts here and is listed as changed instead.
            if (o->lookDrawn_ > kDrawsNothing) ++stillThere;
            // A new object that draws nothing changes nothing on screen.
            const std::uint64_t was = o->lookDrawn_ == 0 ? kDrawsNothing : o->lookDrawn_;
            if (o->lookNow_ != was) changes->objects.push_back(o.get());
        }
        if (stillThere < drawnObjects_) changes->removed = true;
    }
    return list;
}

const DrawList& Scene::buildDrawList(DrawLayers layers) {
    // The hash is thrown away, but the build still rewrites every object's lookNow_.
    LookHash unused;
    return buildDrawList(unused, nullptr, layers);
}

// Takes the looks of the latest build as the ones on screen, so it belongs after the build that
// was drawn. After a UiOnly build, objects with only world items would be recorded as drawing
// nothing.
void Scene::markLookDrawn() {
    drawnObjects_ = 0;
    for (const auto& o : objects_) {
        o->lookDrawn_ = o->lookNow_;
        // Leaves out both 0, never hashed, and 1, drawing nothing, to match the count that
        // buildDrawList compares with it.
        if (o->lookNow_ > kDrawsNothing) ++drawnObjects_;
    }
}

} // namespace engine
