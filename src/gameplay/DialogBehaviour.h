#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Camera;
}

// What every dialog of the game shares: its buttons are picked by a ray from the camera
// through the pointer in the frame the pointer goes down (while the board acts on the
// lift). Only the dialog's own objects count, so of two stacked dialogs only the one hit
// acts, though their buttons share names.
class DialogBehaviour : public engine::Component {
public:
    // The camera taps are cast through; the scene's first camera unless one is set.
    engine::Ref<engine::Camera> myCamera;

protected:
    // The object of this dialog that the press of this frame hits; null when the pointer
    // did not go down this frame or hit nothing of the dialog.
    engine::GameObject* pressedObject();
};

// A dialog that answers: the template binds each button to one of the dialog's answers
// when it builds the dialog, and whoever places the dialog listens for the answer and acts
// on it. The dialog itself never looks for its owner; without a listener a press does
// nothing.
template <class Answer>
class AnsweringDialog : public DialogBehaviour {
public:
    using Listener = std::function<void(Answer)>;

    // Makes `button` (an object of this dialog) answer `answer` when pressed.
    void bindButton(engine::GameObject& button, Answer answer) { buttons_.emplace_back(&button, answer); }
    // The one listener of this dialog's answers; a later call replaces it.
    void listen(Listener listener) { listener_ = std::move(listener); }

    // The answer of the button that the press of this frame hits, if any.
    std::optional<Answer> pressedAnswer() {
        const engine::GameObject* hit = pressedObject();
        if (!hit) return std::nullopt;
        for (const auto& [button, answer] : buttons_)
            if (button == hit) return answer;
        return std::nullopt;
    }

    void update() override {
        if (const std::optional<Answer> answer = pressedAnswer(); answer && listener_) listener_(*answer);
    }

private:
    std::vector<std::pair<engine::ObjectRef, Answer>> buttons_;
    Listener listener_;
};
