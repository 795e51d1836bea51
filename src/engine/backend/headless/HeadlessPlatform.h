#pragma once

#include "engine/AudioSource.h"
#include "engine/Platform.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// No window and no sound device: tests, tools and scripted play.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 screen = {1080, 1920}) : screen_(screen) {}

    bool headless() const override { return true; }
    // The device's languages as locales ("uk_UA"), best first; none unless a test sets them.
    void setPreferredLocales(std::vector<std::string> locales) { locales_ = std::move(locales); }
    std::vector<std::string> preferredLocales() const override { return locales_; }
    // The language the game's texts are drawn in, as the game last set it.
    void setTextLanguage(const std::string& language) override { textLanguage_ = language; }
    const std::string& textLanguage() const { return textLanguage_; }
    glm::ivec2 screenSize() const override { return screen_; }
    void setScreenSize(glm::ivec2 screen) { screen_ = screen; }
    bool screenAwake() const { return awake_; }
    void setScreenAwake(bool awake) override { awake_ = awake; }
    bool inPlay() const { return inPlay_; }
    void setInPlay(bool inPlay) override { inPlay_ = inPlay; }

    // With no device a short sound is over at once; a looping one plays until stopped,
    // so tests can tell whether music is on.
    void playSound(AudioSource& source, const std::filesystem::path&) override {
        if (source.loop) looping_.insert(&source);
    }
    void stopSound(AudioSource& source) override { looping_.erase(&source); }
    bool soundPlaying(const AudioSource& source) const override { return looping_.count(&source) > 0; }
    void pauseSounds(bool paused) override { soundsPaused_ = paused; }
    bool soundsPaused() const { return soundsPaused_; }

    // What the device would report when the app goes to the background (or comes back).
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const override { return suspended_; }

    // A platform that may end the app with no last word, as a browser tab.
    void setEndsWithoutNotice(bool ends) { endsWithoutNotice_ = ends; }
    bool endsWithoutNotice() const override { return endsWithoutNotice_; }

private:
    glm::ivec2 screen_;
    std::vector<std::string> locales_;
    std::string textLanguage_;
    bool endsWithoutNotice_ = false;
    bool awake_ = false;
    bool inPlay_ = false;
    bool suspended_ = false;
    bool soundsPaused_ = false;
    std::set<const AudioSource*> looping_;
};

} // namespace engine
