/*
 * Decides how the simulated network answers: whether it fills, after how many frames, and which ad
 * units exist. Settings come from an override if one is set, otherwise from the environment
 * variable, read afresh each time. Units are two built-in test ones plus those added at run time;
 * the override and the added units share one process-wide state.
 */
#include "adsdk/SimulatedNetwork.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace adsdk {

namespace {

struct State {
    std::optional<NetworkSettings> override;
    std::map<std::string, SimulatedNetwork::Unit, std::less<>> units;
};

State& state() {
    static State s;
    return s;
}

struct FromEnvironment {
    NetworkSettings settings;
    std::string error;
};

FromEnvironment readEnvironment() {
    FromEnvironment out;
    const char* value = std::getenv(SimulatedNetwork::kEnvironmentVariable);
    if (!value || !*value) return out;
    // A value that can't be parsed leaves the default settings in force and only fills in the
    // error.
    if (auto parsed = SimulatedNetwork::parse(value)) out.settings = *parsed;
    else
        out.error = std::string(SimulatedNetwork::kEnvironmentVariable) + " is \"" + value +
                    "\"; expected fill or no-fill, optionally with :FRAMES. The network fills.";
    return out;
}

} // namespace

NetworkSettings SimulatedNetwork::settings() {
    if (state().override) return *state().override;
    return readEnvironment().settings;
}

void SimulatedNetwork::set(NetworkSettings settings) { state().override = settings; }

void SimulatedNetwork::useEnvironment() { state().override.reset(); }

std::string SimulatedNetwork::environmentError() { return state().override ? "" : readEnvironment().error; }

std::optional<NetworkSettings> SimulatedNetwork::parse(std::string_view text) {
    NetworkSettings settings;
    const auto colon = text.find(':');
    const std::string_view mode = text.substr(0, colon);
    if (mode == "fill") settings.fill = true;
    else if (mode == "no-fill") settings.fill = false;
    else return std::nullopt;
    if (colon != std::string_view::npos) {
        const std::string_view frames = text.substr(colon + 1);
        int n = 0;
        auto [end, ec] = std::from_chars(frames.data(), frames.data() + frames.size(), n);
        // The whole rest must be a number of 1 or more: "fill:3" gives 3 frames, while "fill:",
        // "fill:0" and "fill:3x" are refused.
        if (ec != std::errc() || end != frames.data() + frames.size() || n < 1) return std::nullopt;
        settings.latencyFrames = n;
    }
    return settings;
}

void SimulatedNetwork::addUnit(std::string id, AdFormat format, AdValue value) {
    state().units[std::move(id)] = Unit{format, false, std::move(value)};
}

void SimulatedNetwork::clearUnits() { state().units.clear(); }

std::optional<SimulatedNetwork::Unit> SimulatedNetwork::unit(std::string_view id) {
    // The test units come first, so an added unit with the same id can't replace them and
    // clearUnits does not remove them.
    if (id == kTestBannerUnitId) return Unit{AdFormat::Banner, true, {0, "USD"}};
    if (id == kTestInterstitialUnitId) return Unit{AdFormat::Interstitial, true, {0, "USD"}};
    const auto it = state().units.find(id);
    if (it == state().units.end()) return std::nullopt;
    return it->second;
}

} // namespace adsdk
