#pragma once

#include "engine/DeviceServices.h"

namespace engine {

// The device services SDL offers a desktop (and a phone): links through the system's
// browser, the screen saver held off, the device's locales, worker threads.
class SdlServices : public DeviceServices {
public:
    bool openURL(const std::string& url) override;
    void setScreenAwake(bool awake) override;
    std::vector<std::string> preferredLocales() const override;
};

} // namespace engine
