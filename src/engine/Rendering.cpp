/*
 * Feeds the fields of each drawable component into a running hash, where the order of the adds
 * affects the result.
 */
#include "engine/Rendering.h"

#include "engine/LookHash.h"

namespace engine {

namespace {

void addTexture(LookHash& look, const Texture& t) {
    look.add(t.path);
    look.add(t.file);
}

} // namespace

// A new field that affects drawing has to be added here, or changing it alone would leave the hash
// equal.
void MeshRenderer::addLook(LookHash& look) const {
    look.add(shape);
    look.add(material.color);
    addTexture(look, material.texture);
    addTexture(look, material.sideTexture);
    look.add(material.transparent);
    look.add(material.unlit);
    look.add(customShape);
    look.add(size);
    look.add(offset);
    look.add(sortingOrder);
}

void TextMesh::addLook(LookHash& look) const {
    // Changing only this alters value() but not layoutValue().
    look.addLabel(text);
    look.add(characterSize);
    look.add(color);
    look.add(anchor);
    look.add(bold);
    look.add(wrapWidth);
    look.add(sortingOrder);
}

void Light::addLook(LookHash& look) const {
    look.add(type);
    look.add(color);
    look.add(intensity);
    look.add(range);
}

} // namespace engine
