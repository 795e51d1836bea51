#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// Covers every scene while another instance of the game holds the data folder (the game
// open in a second tab of the browser): nothing this one does would be kept, so it says
// so and offers to move the game here. The button asks the platform to take the folder
// over; the page then starts again on the other tab's progress. Lives in the overlay.
class otherTabNotice : public engine::Component {
public:
    static constexpr const char* kObjectName = "otherTabNotice";
    static constexpr const char* kTextName = "otherTabNoticeText";
    static constexpr const char* kButtonName = "otherTabTakeOver";
    static constexpr const char* kButtonTextName = "otherTabTakeOverText";
    static constexpr int kCanvasOrder = 3100; // over the storage notice and the adverts

    // The notice's object in the overlay of `runtime`, hidden until it is needed.
    static void install(engine::Runtime& runtime);

    void update() override;
    bool shown() const;

private:
    void show(bool on);
    engine::ObjectRef panel_;
    bool asked_ = false; // the take-over was asked for while this notice is up
};
