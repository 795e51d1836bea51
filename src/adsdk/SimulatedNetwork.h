#pragma once

#include "adsdk/AdTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace adsdk {

struct NetworkSettings {
    static constexpr int kDefaultLatencyFrames = 30;

    // Whether a request for a known unit is answered with an advert or with "No fill".
    bool fill = true;
    // Frames from a request to its answer.
    int latencyFrames = kDefaultLatencyFrames;
};

// The advertising network behind the SDK, simulated in the process. A request for a known
// unit of the right format is answered `latencyFrames` frames later, with an advert when
// the network fills and with "No fill" when it does not; a request for an empty or unknown
// unit, or for a unit of another format, is refused the next frame. It counts frames and
// draws no random numbers, so a scripted run sees the same adverts every time.
class SimulatedNetwork {
public:
    // "fill" or "no-fill", optionally followed by ":FRAMES" for the latency.
    static constexpr const char* kEnvironmentVariable = "QUINTARO_AD_NETWORK";

    // Process-wide. Until set() is called they come from the environment variable.
    static NetworkSettings settings();
    static void set(NetworkSettings settings);
    static void useEnvironment();
    // Why the environment variable's value was not understood (its settings then stay at
    // the defaults); empty when it was, or is not set.
    static std::string environmentError();
    static std::optional<NetworkSettings> parse(std::string_view text);

    struct Unit {
        AdFormat format = AdFormat::Banner;
        bool test = false;
        AdValue value; // what one impression earns
    };
    // The publisher's own units, served besides the SDK's test units.
    static void addUnit(std::string id, AdFormat format, AdValue value);
    static void clearUnits();
    static std::optional<Unit> unit(std::string_view id);
};

} // namespace adsdk
