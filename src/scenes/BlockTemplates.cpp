#include "scenes/BlockTemplates.h"

#include <string>
#include <utility>

#include "board/model/BlockGeometry.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "scenes/render/BlockLook.h"

namespace scenes {

namespace {

using engine::Vec3;

// A block's extent: width along the columns (x), thickness along the layers (y), length
// along the rows (z).
constexpr Vec3 kBlockSize{levels::BlockGeometry::width, levels::BlockGeometry::thickness,
                          levels::BlockGeometry::length};
// How far a marker's glow reaches beyond the block's outline, and how far above its faces
// it floats so that it never fights with the face picture.
constexpr float kMarkerMargin = 0.05f;
constexpr float kMarkerLift = 0.004f;

// A marker glows on whichever face of the block looks at the camera, so it has one flat
// quad just above the top face and one just below the bottom face. No collider and no tag:
// a tap goes through it to the block.
engine::Template markerTemplate(std::string name, const engine::Texture& texture, int sortingOrder) {
    return {std::move(name), [texture, sortingOrder](engine::GameObject& marker) {
                struct Face {
                    const char* name;
                    float y;
                    float angle; // the quad faces -z; +90 about x turns it up, -90 down
                };
                for (const Face face : {Face{"top", kBlockSize.y * 0.5f + kMarkerLift, 90.0f},
                                        Face{"bottom", -(kBlockSize.y * 0.5f + kMarkerLift), -90.0f}}) {
                    engine::GameObject& quad = marker.scene().createObject(face.name, &marker.transform());
                    quad.transform().setLocalPosition({0.0f, face.y, 0.0f});
                    quad.transform().setLocalEulerAngles({face.angle, 0.0f, 0.0f});
                    engine::Material material;
                    material.texture = texture;
                    material.transparent = true;
                    material.unlit = true;
                    auto& renderer = quad.addComponent<engine::MeshRenderer>(engine::MeshShape::Quad, material);
                    // The quad's local y lies along the block's rows once it is turned flat.
                    renderer.size = {kBlockSize.x + 2.0f * kMarkerMargin, kBlockSize.z + 2.0f * kMarkerMargin, 1.0f};
                    renderer.sortingOrder = sortingOrder;
                }
            }};
}

} // namespace

void registerBlockTemplates(engine::Runtime& runtime) {
    engine::Resources& resources = runtime.resources();
    // Textures are looked up once here, not per block: a missing picture is one log line.
    const engine::Texture side = resources.loadTexture("textures/block_side");
    for (int n = 1; n <= 39; ++n) {
        engine::Material material;
        material.texture = resources.loadTexture(faceTexturePath(n));
        material.sideTexture = side;
        const std::string path = "blocks/" + std::to_string(n);
        resources.registerTemplate(path, {path, [material](engine::GameObject& block) {
                                              block.setTag("block");
                                              block.addComponent<engine::BoxCollider>(kBlockSize);
                                              auto& renderer = block.addComponent<engine::MeshRenderer>(
                                                  std::string(kBlockShape), material);
                                              renderer.size = kBlockSize;
                                          }});
    }
    resources.registerTemplate("blocks/mark", markerTemplate("mark", resources.loadTexture("textures/mark"), 1));
    resources.registerTemplate("blocks/select", markerTemplate("select", resources.loadTexture("textures/select"), 2));
    resources.registerTemplate("blocks/hint", markerTemplate("hint", resources.loadTexture("textures/hint"), 3));
    resources.registerTemplate("blocks/focus", markerTemplate("focusRing", resources.loadTexture("textures/focus"), 4));
}

} // namespace scenes
