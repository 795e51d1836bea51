/*
 * Closes a full-screen advert at most once, on the back key or by call, and withholds input each
 * frame.
 */
#include "adsdk/FullScreenPanel.h"

#include "engine/Input.h"
#include "engine/Scene.h"

namespace adsdk {

void FullScreenPanel::update() {
    if (input().keyDown(engine::Key::Escape)) close();
    input().withholdAll();
}

void FullScreenPanel::close() {
    if (closed_) return;
    closed_ = true;
    scene().destroy(gameObject());
    if (onClosed) onClosed();
}

} // namespace adsdk
