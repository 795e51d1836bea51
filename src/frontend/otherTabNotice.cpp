/*
 * Builds a hidden full-screen panel once and then, on each update, raises or drops it as the data
 * folder turns out to be held elsewhere or not. The component sits on the canvas root, which
 * show() never deactivates, and reaches the panel through panel_. The panel's own active flag is
 * the only record of whether the notice is up, so update() acts just on a change.
 */
#include "frontend/otherTabNotice.h"

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/Localization.h"

namespace {

// Stretches the label over its whole parent; a caller that wants less narrows the rect afterwards.
engine::UIText& addLabel(engine::GameObject& object, float fontSize) {
    auto& area = object.addComponent<engine::UIRect>();
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {1.0f, 1.0f};
    auto& text = object.addComponent<engine::UIText>();
    text.fontSize = fontSize;
    return text;
}

// A null parent or a label not found is passed over, so show() can hand in the result of find()
// unchecked.
void setLabel(engine::Transform* parent, const char* name, const char* key) {
    if (engine::Transform* label = parent ? parent->find(name) : nullptr)
        if (auto* text = label->gameObject().getComponent<engine::UIText>())
            text->text = Tavren::Localization::GetString(key);
}

} // namespace

void otherTabNotice::install(engine::Runtime& runtime) {
    engine::Scene& overlay = runtime.overlay();
    engine::GameObject& root = overlay.createObject("otherTabNoticeCanvas");
    root.addComponent<engine::Canvas>().sortingOrder = kCanvasOrder;
    otherTabNotice& notice = root.addComponent<otherTabNotice>();

    // The whole screen: no tap reaches the scene below, whose play would be lost.
    engine::GameObject& panel = overlay.createObject(kObjectName, &root.transform());
    auto& rect = panel.addComponent<engine::UIRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    panel.addComponent<engine::UIImage>().color = engine::Color(0.06f, 0.08f, 0.09f, 0.96f);
    panel.addComponent<engine::UIButton>().onPress = [] {};

    engine::GameObject& label = overlay.createObject(kTextName, &panel.transform());
    auto& text = addLabel(label, 46.0f);
    text.color = engine::Color(0.91f, 0.89f, 0.85f, 1.0f);
    // The upper half, the button just below the middle.
    auto* area = label.getComponent<engine::UIRect>();
    // addLabel() left the upper anchor at the top right corner, so raising the lower one to the
    // middle leaves the upper half. The size delta makes the text 80 units narrower than the
    // panel.
    area->anchorMin = {0.0f, 0.5f};
    area->sizeDelta = {-80.0f, 0.0f};

    engine::GameObject& button = overlay.createObject(kButtonName, &panel.transform());
    auto& place = button.addComponent<engine::UIRect>();
    place.anchorMin = {0.5f, 0.5f};
    place.anchorMax = {0.5f, 0.5f};
    // The pivot is the top edge, so the offset of -60 puts that edge 60 units below the middle and
    // the button covers 60 to 210 below it.
    place.pivot = {0.5f, 1.0f};
    place.anchoredPosition = {0.0f, -60.0f};
    place.sizeDelta = {640.0f, 150.0f};
    button.addComponent<engine::UIImage>().color = engine::Color(0.85f, 0.71f, 0.35f, 1.0f);
    // Once takeOverData() has returned true, further presses do nothing until show() clears
    // asked_; after a false one the next press asks again.
    button.addComponent<engine::UIButton>().onPress = [&notice] {
        if (notice.asked_) return;
        notice.asked_ = notice.app().takeOverData();
    };
    engine::GameObject& caption = overlay.createObject(kButtonTextName, &button.transform());
    auto& captionText = addLabel(caption, 50.0f);
    captionText.color = engine::Color(0.06f, 0.08f, 0.09f, 1.0f);
    captionText.bold = true;

    panel.setActive(false);
    notice.panel_ = &panel;
}

bool otherTabNotice::shown() const {
    const engine::GameObject* panel = panel_.get();
    return panel && panel->activeSelf();
}

void otherTabNotice::show(bool on) {
    engine::GameObject* panel = panel_.get();
    if (!panel) return;
    if (on) {
        // The table of the language in use, which may have changed since the start.
        setLabel(&panel->transform(), kTextName, "otherTabNotice");
        setLabel(panel->transform().find(kButtonName), kButtonTextName, "otherTabTakeOver");
        log().info("other tab notice shown: another tab holds the progress");
    }
    // Cleared on showing and on hiding alike, so the next time the notice comes up its button
    // works again.
    asked_ = false;
    panel->setActive(on);
}

// Calling show() on every frame would clear asked_ and let repeated presses through, hence the
// comparison first.
void otherTabNotice::update() {
    const bool elsewhere = app().dataElsewhere();
    if (elsewhere != shown()) show(elsewhere);
}
