/*
 * Runs the advertising SDK of one runtime, frame by frame, inside its overlay. Requests are
 * checked and answered at once, but the answer is held in pending_ until its frame; callbacks for
 * the game wait in callbacks_. The host component calls tick, which first delivers the answers
 * that are due and then, with main-thread events on, the queued callbacks. Initialization must
 * come before the first request, or that request is answered with an error.
 */
#include "adsdk/Sdk.h"

#include "adsdk/BannerView.h"
#include "adsdk/SimulatedNetwork.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <algorithm>

namespace adsdk {

namespace {

// Owns the runtime's SDK and gives it its frame.
class SdkHost : public engine::Component {
public:
    // The owning pointer; views and adverts hold the SDK weakly, so it ends with this component.
    std::shared_ptr<Sdk> sdk;
    void update() override { sdk->tick(); }
};

// Gives the reason a request is turned down, or an empty string when it may go to the network. The
// checks build on each other: the format is compared after the unit is known to exist, and send
// relies on that too.
std::string refusal(AdFormat format, const std::string& adUnitId, bool initialized) {
    if (!initialized) return "Internal error: the SDK was not initialised before the request.";
    if (adUnitId.empty()) return "Invalid request: the ad unit identifier is empty.";
    const auto unit = SimulatedNetwork::unit(adUnitId);
    if (!unit) return "Invalid request: no ad unit \"" + adUnitId + "\".";
    if (unit->format != format)
        return "Invalid request: ad unit \"" + adUnitId + "\" is for " + formatName(unit->format) + " adverts, not " +
               formatName(format) + " adverts.";
    return "";
}

} // namespace

// Makes the SDK on the first call for a runtime and finds it by its object's name afterwards. It
// has to be owned by a shared_ptr, because callers take weak_from_this of it.
Sdk& Sdk::of(engine::Runtime& runtime) {
    if (Sdk* sdk = find(runtime)) return *sdk;
    engine::GameObject& object = runtime.overlay().createObject(kObjectName);
    auto& host = object.addComponent<SdkHost>();
    host.sdk = std::make_shared<Sdk>(runtime);
    return *host.sdk;
}

// Never creates anything: null when the runtime has no overlay yet or no SDK object in it.
Sdk* Sdk::find(const engine::Runtime& runtime) {
    engine::Scene* overlay = runtime.overlayIfAny();
    if (!overlay) return nullptr;
    engine::GameObject* object = overlay->find(kObjectName);
    auto* host = object ? object->getComponent<SdkHost>() : nullptr;
    return host ? host->sdk.get() : nullptr;
}

Sdk::Sdk(engine::Runtime& runtime) : runtime_(&runtime) {
    // A bad setting is logged and the SDK starts all the same.
    if (std::string error = SimulatedNetwork::environmentError(); !error.empty()) runtime.log().error(error);
}

engine::Scene& Sdk::overlay() const { return runtime_->overlay(); }

void Sdk::initialize(std::function<void()> onComplete) {
    // Starting again is harmless: the SDK answers at once that it is ready.
    initialized_ = true;
    ++initializeCalls_;
    if (onComplete) post(std::move(onComplete));
}

void Sdk::send(AdFormat format, const std::string& adUnitId, const AdRequest& request,
               std::function<void(const Answer&)> onAnswer) {
    // Keeps the request log bounded by dropping its older half when full: a limit of 100 would
    // drop the oldest 50 and keep 50 before the new one is added.
    if (sent_.size() >= kKeptRequests)
        sent_.erase(sent_.begin(), sent_.begin() + static_cast<std::ptrdiff_t>(kKeptRequests / 2));
    // Stores the child treatment tag as it is now; a later configuration change does not alter
    // requests already logged.
    sent_.push_back({format, adUnitId, request.keywords, configuration_.tagForChildDirectedTreatment});
    Answer answer;
    // At least one frame, for refusals too, so onAnswer never runs inside send and the caller can
    // finish its own work first.
    int delay = 1;
    if (std::string why = refusal(format, adUnitId, initialized_); !why.empty()) {
        answer.error = AdError{initialized_ ? AdError::kInvalidRequest : AdError::kInternalError, why};
    } else {
        const NetworkSettings network = SimulatedNetwork::settings();
        delay = std::max(1, network.latencyFrames);
        if (network.fill) {
            const auto unit = SimulatedNetwork::unit(adUnitId);
            answer.response = {"house-" + std::to_string(nextResponse_++), adUnitId, "house advert"};
            answer.value = unit->value;
        } else {
            answer.error = AdError{AdError::kNoFill, "No fill."};
        }
    }
    // Sent in frame 10 with a latency of 3, the answer runs in the tick that raises frame_ to 13;
    // a latency of 0 is lifted to 1 and gives 11.
    pending_.push_back({frame_ + static_cast<std::uint64_t>(delay),
                        [onAnswer = std::move(onAnswer), answer = std::move(answer)] { onAnswer(answer); }});
}

void Sdk::post(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }

void Sdk::tick() {
    ++frame_;
    // In the order they were sent; an answer may send again, which waits for a later frame.
    std::vector<Pending> due;
    // Due answers are moved out before any of them runs, because an answer that sends again adds
    // to pending_ and would invalidate the iterator.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= frame_) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs before the callbacks, so a load completion posted by an answer can still go out in this
    // tick.
    for (Pending& p : due) p.run();
    // While the switch is off the queue is left as it is, and the test at the end then does not
    // ask for frames on its account.
    if (mainThreadEvents_) {
        // Callbacks posted while these run (a show from a load completion) wait for the next frame.
        std::vector<std::function<void()>> now;
        now.swap(callbacks_);
        for (auto& callback : now) callback();
    }
    // Answers come a number of frames after their requests: a resting window keeps its
    // frames coming while any are on their way.
    if (!pending_.empty() || (mainThreadEvents_ && !callbacks_.empty())) runtime_->requestFrame();
}

// Pixels per dp: three reference pixels a dp times the canvas scale. At a scale of 0.5 that is
// 1.5, so a 50 dp banner is 75 pixels high, the same as its 150 reference pixels scaled.
float Sdk::density() const { return 3.0f * engine::Canvas::scaleFactor(runtime_->screenSize()); }

void Sdk::addBanner(std::weak_ptr<BannerView> view) {
    // Views that have gone are cleared out whenever one is added, so the list does not grow with
    // banners made and dropped.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    banners_.push_back(std::move(view));
}

ScreenInsets Sdk::bannerInsets() const {
    ScreenInsets insets;
    for (const auto& weak : banners_) {
        const auto view = weak.lock();
        // Visibility decides, not loading: a shown view without an advert still takes its height.
        // Banners on one edge add up, so two of 75 pixels at the top give 150.
        if (!view || view->destroyed() || !view->visible()) continue;
        (view->position() == AdPosition::Top ? insets.top : insets.bottom) += view->heightInPixels();
    }
    return insets;
}

HouseAdvert Sdk::houseAdvert() const {
    // Texts set by the game win over the language default and are asked for on each call, so they
    // can change between adverts.
    if (houseTexts_) return houseTexts_();
    return HouseAdvert::forLanguage(runtime_->app().systemLanguage());
}

} // namespace adsdk
