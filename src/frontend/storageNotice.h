#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// Tells the player, once, that the device cannot keep the game's progress (a browser whose
// storage is full or blocked): a strip across the top of the screen, over every scene. It
// shows when the stores start failing, goes after a while or at a tap, and comes again
// only after a store has landed and a later one failed. Lives in the overlay.
class storageNotice : public engine::Component {
public:
    static constexpr const char* kObjectName = "storageNotice";
    static constexpr const char* kTextName = "storageNoticeText";
    static constexpr double kShownSeconds = 8.0;
    static constexpr int kCanvasOrder = 3000; // over the adverts

    // The notice's object in the overlay of `runtime`, hidden until it is needed.
    static void install(engine::Runtime& runtime);

    void update() override;
    bool shown() const;

private:
    void show(bool on);
    engine::ObjectRef strip_;
    bool reported_ = false; // the failures going on have been told
    double hideAt_ = 0.0;   // game time
};
