/*
 * Builds a hidden strip and polls storageFailing() on each update, acting on changes and not on
 * the state itself. reported_ holds the value from the update before: a change to failing shows
 * the strip, a change back hides it. A strip that was tapped away or timed out therefore stays
 * away while the same run of failures lasts.
 */
#include "frontend/storageNotice.h"

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "services/Localization.h"

void storageNotice::install(engine::Runtime& runtime) {
    engine::Scene& overlay = runtime.overlay();
    engine::GameObject& root = overlay.createObject("storageNoticeCanvas");
    root.addComponent<engine::Canvas>().sortingOrder = kCanvasOrder;
    storageNotice& notice = root.addComponent<storageNotice>();

    engine::GameObject& strip = overlay.createObject(kObjectName, &root.transform());
    auto& rect = strip.addComponent<engine::UIRect>();
    // Both anchors and the pivot lie on the top edge, so the strip spans the full width and hangs
    // 190 units down from it.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0.0f, 190.0f};
    strip.addComponent<engine::UIImage>().color = engine::Color(0.35f, 0.06f, 0.04f, 0.94f);
    // A tap puts it away; it never reaches the scene below.
    strip.addComponent<engine::UIButton>().onPress = [&notice] { notice.show(false); };

    engine::GameObject& label = overlay.createObject(kTextName, &strip.transform());
    auto& area = label.addComponent<engine::UIRect>();
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {1.0f, 1.0f};
    // Leaves a margin: the text area is 60 units narrower and 20 lower than the strip.
    area.sizeDelta = {-60.0f, -20.0f};
    auto& text = label.addComponent<engine::UIText>();
    text.fontSize = 40.0f;
    text.color = engine::Color(1.0f, 0.95f, 0.88f, 1.0f);
    strip.setActive(false);
    notice.strip_ = &strip;
}

bool storageNotice::shown() const {
    const engine::GameObject* strip = strip_.get();
    return strip && strip->activeSelf();
}

void storageNotice::show(bool on) {
    engine::GameObject* strip = strip_.get();
    if (!strip) return;
    if (on) {
        // The table of the language in use, which may have changed since the start.
        if (engine::Transform* label = strip->transform().find(kTextName))
            if (auto* text = label->gameObject().getComponent<engine::UIText>())
                text->text = Tavren::Localization::GetString("storageNotice");
        // The strip is hidden by update(), so a frame is requested for that very moment. Shown at
        // game time 100, it goes at 108.
        hideAt_ = time().timeExact() + kShownSeconds;
        runtime().requestFrameAt(hideAt_);
    }
    strip->setActive(on);
}

void storageNotice::update() {
    const bool failing = app().storageFailing();
    if (failing && !reported_) {
        log().info("storage notice shown: progress cannot be kept");
        show(true);
    } else if (!failing && reported_ && shown()) {
        show(false);
    }
    // Stored after the comparisons above, which need the earlier value.
    reported_ = failing;
    // hideAt_ counts only while the strip is up; a frame landing exactly on it already hides the
    // strip.
    if (shown() && time().timeExact() >= hideAt_) show(false);
}
