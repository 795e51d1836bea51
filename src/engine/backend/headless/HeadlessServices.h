#pragma once

#include "engine/DeviceServices.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A device that opens no link and keeps what it is told (screen kept on, in play), so
// tests can read it back.
class HeadlessServices : public DeviceServices {
public:
    // The device's languages as locales ("uk_UA"), best first; none unless a test sets them.
    void setPreferredLocales(std::vector<std::string> locales) { locales_ = std::move(locales); }
    std::vector<std::string> preferredLocales() const override { return locales_; }
    bool screenAwake() const { return awake_; }
    void setScreenAwake(bool awake) override { awake_ = awake; }
    bool inPlay() const { return inPlay_; }
    void setInPlay(bool inPlay) override { inPlay_ = inPlay; }
    // A device that may end the app with no last word, as a browser tab.
    void setEndsWithoutNotice(bool ends) { endsWithoutNotice_ = ends; }
    bool endsWithoutNotice() const override { return endsWithoutNotice_; }
    // A device with no worker threads, as a browser's page.
    void setThreadsAvailable(bool available) { threads_ = available; }
    bool threadsAvailable() const override { return threads_; }

private:
    std::vector<std::string> locales_;
    bool endsWithoutNotice_ = false;
    bool awake_ = false;
    bool inPlay_ = false;
    bool threads_ = true;
};

} // namespace engine
