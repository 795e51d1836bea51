#pragma once

#include "engine/GraphicsDevice.h"

#include <string>

namespace engine {

// Draws nothing; remembers the language the texts would be drawn in.
class HeadlessGraphics : public GraphicsDevice {
public:
    // The language the game's texts are drawn in, as the game last set it.
    void setTextLanguage(const std::string& language) override { textLanguage_ = language; }
    const std::string& textLanguage() const { return textLanguage_; }

private:
    std::string textLanguage_;
};

} // namespace engine
