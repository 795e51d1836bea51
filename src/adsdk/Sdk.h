#pragma once

#include "adsdk/AdTypes.h"
#include "adsdk/HouseAdvert.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace adsdk {

class BannerView;

// Edges of the screen that shown banner views cover, in pixels.
struct ScreenInsets {
    float top = 0.0f;
    float bottom = 0.0f;
};

// One request as it went out on the network.
struct SentRequest {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    std::set<std::string> keywords;
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
};

// The SDK inside one running game: whether it was started, its settings, its frame clock,
// the network's pending answers and the callbacks it owes the game. It lives on the object
// "AdSDK" of the engine runtime's overlay, where its views are, and goes with it; views
// and adverts hold it weakly.
class Sdk : public std::enable_shared_from_this<Sdk> {
public:
    static constexpr const char* kObjectName = "AdSDK";

    // The runtime's SDK, started on first use.
    static Sdk& of(engine::Runtime& runtime);
    // Null while the runtime has none.
    static Sdk* find(const engine::Runtime& runtime);

    explicit Sdk(engine::Runtime& runtime);

    engine::Runtime& runtime() const { return *runtime_; }
    engine::Scene& overlay() const;

    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }
    // Off, callbacks would come on a thread of the SDK's own; this stand-in has none, so it
    // holds them back until the switch is on.
    void setRaiseEventsOnMainThread(bool on) { mainThreadEvents_ = on; }
    bool raisesEventsOnMainThread() const { return mainThreadEvents_; }
    void setRequestConfiguration(const RequestConfiguration& configuration) { configuration_ = configuration; }
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    // The publisher's own advert as the game words it, asked each time one is shown;
    // without it the SDK's own English or Russian words, by the device's language.
    void setHouseAdvertTexts(std::function<HouseAdvert()> texts) { houseTexts_ = std::move(texts); }
    HouseAdvert houseAdvert() const;

    // The network's answer to a request: no error and the advert's response and earnings,
    // or the error.
    struct Answer {
        std::optional<AdError> error;
        ResponseInfo response;
        AdValue value;
    };
    // Sends a request: it is recorded with the configuration in force, and `onAnswer` runs
    // inside the SDK when the network answers (see SimulatedNetwork).
    void send(AdFormat format, const std::string& adUnitId, const AdRequest& request,
              std::function<void(const Answer&)> onAnswer);
    // The newest requests sent, oldest first: a long session keeps between half of
    // kKeptRequests and all of it, so its memory stays flat.
    static constexpr std::size_t kKeptRequests = 512;
    const std::vector<SentRequest>& sentRequests() const { return sent_; }

    // A callback for the game, run on its main thread at the SDK's next delivery.
    void post(std::function<void()> callback);
    // Posts a call of one of `target`'s event handlers. The handler is looked up when the
    // call runs, since the game may set it meanwhile, and the call is dropped if the target
    // is gone or destroyed by then.
    template <class T, class F, class... Args>
    void postHandler(std::weak_ptr<T> target, F T::*handler, Args... args) {
        post([target = std::move(target), handler, args...] {
            auto self = target.lock();
            if (!self || self->destroyed()) return;
            // Copied: the handler may replace itself or destroy its owner.
            if (F f = (*self).*handler) f(args...);
        });
    }

    // One frame: the network's answers that are due, then the callbacks owed to the game.
    void tick();
    std::uint64_t frame() const { return frame_; }

    // Pixels per dp: the screen read as a phone of at least 360 x 640 dp.
    float density() const;
    void addBanner(std::weak_ptr<BannerView> view);
    ScreenInsets bannerInsets() const;

private:
    struct Pending {
        std::uint64_t due = 0;
        std::function<void()> run;
    };

    engine::Runtime* runtime_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    bool mainThreadEvents_ = false;
    RequestConfiguration configuration_;
    std::function<HouseAdvert()> houseTexts_;
    std::uint64_t frame_ = 0;
    int nextResponse_ = 1;
    std::vector<SentRequest> sent_;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> callbacks_;
    std::vector<std::weak_ptr<BannerView>> banners_;
};

} // namespace adsdk
