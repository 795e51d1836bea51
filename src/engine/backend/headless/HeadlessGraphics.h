#pragma once

#include "engine/GraphicsDevice.h"
#include "engine/Resources.h"

#include <string>
#include <vector>

namespace engine {

// Draws nothing; remembers the language the texts would be drawn in and the pictures it
// was asked to read ahead.
class HeadlessGraphics : public GraphicsDevice {
public:
    void prefetchPictures(const std::vector<Texture>& pictures) override {
        prefetched_.insert(prefetched_.end(), pictures.begin(), pictures.end());
    }
    const std::vector<Texture>& prefetched() const { return prefetched_; }
    // The language the game's texts are drawn in, as the game last set it.
    void setTextLanguage(const std::string& language) override { textLanguage_ = language; }
    const std::string& textLanguage() const { return textLanguage_; }

private:
    std::string textLanguage_;
    std::vector<Texture> prefetched_;
};

} // namespace engine
