/*
 * Keeps a banner strip in the runtime's overlay and turns the network's answers into adverts drawn
 * inside it and events for the game. A new view is hidden; loadAd sends a request, and its answer
 * arrives in a later frame, swaps the creative and queues the loaded event. The impression and its
 * earnings are raised once per loaded advert, as soon as the advert is loaded and the view
 * visible, whichever comes last. The view holds the SDK weakly, and the request and press
 * callbacks hold the view weakly, so a late call does nothing once its view has gone.
 */
#include "adsdk/BannerView.h"

#include "adsdk/HouseAdvert.h"
#include "adsdk/Sdk.h"
#include "adsdk/SimulatedNetwork.h"
#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace adsdk {

namespace {

const engine::Color kStripColor{0.04f, 0.13f, 0.1f, 0.97f};

} // namespace

// The caller's pointer keeps the view alive: the SDK lists it weakly for the insets, so dropping
// the last pointer takes the strip off the screen through the destructor.
std::shared_ptr<BannerView> BannerView::create(engine::Runtime& runtime, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    Sdk& sdk = Sdk::of(runtime);
    auto view = std::make_shared<BannerView>(Token{}, sdk.weak_from_this(), std::move(adUnitId), size, position);
    view->build();
    sdk.addBanner(view);
    return view;
}

BannerView::BannerView(Token, std::weak_ptr<Sdk> sdk, std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() { destroy(); }

void BannerView::build() {
    auto sdk = sdk_.lock();
    engine::GameObject& root = sdk->overlay().createObject(kRootName);
    root.addComponent<engine::Canvas>().sortingOrder = kBannerCanvasOrder;
    engine::GameObject& view = sdk->overlay().createObject(kViewName, &root.transform());
    auto& rect = view.addComponent<engine::UIRect>();
    // The same edge is anchor and pivot, so the strip grows inward from the border: at 1 it hangs
    // from the top, at 0 it stands on the bottom. Anchors from 0 to 1 with a width delta of 0 make
    // it as wide as the screen, whatever size_.width says.
    const float edge = position_ == AdPosition::Top ? 1.0f : 0.0f;
    rect.anchorMin = {0.0f, edge};
    rect.anchorMax = {1.0f, edge};
    rect.pivot = {0.5f, edge};
    // Three reference pixels a dp, as the SDK's density reads the screen.
    rect.sizeDelta = {0.0f, 3.0f * static_cast<float>(size_.height)};
    // Inactive to agree with visible_, which starts false; show must be called before anything
    // appears.
    root.setActive(false);
    root_ = &root;
    view_ = &view;
}

// Real screen pixels, unlike the reference pixels in build; Sdk::bannerInsets adds these up. Gives
// 0 once the SDK has gone.
float BannerView::heightInPixels() const {
    auto sdk = sdk_.lock();
    return sdk ? static_cast<float>(size_.height) * sdk->density() : 0.0f;
}

float BannerView::widthInPixels() const {
    auto sdk = sdk_.lock();
    return sdk ? static_cast<float>(size_.width) * sdk->density() : 0.0f;
}

void BannerView::show() {
    if (destroyed_) return;
    visible_ = true;
    if (engine::GameObject* root = root_.get()) root->setActive(true);
    // An advert that loaded while the view was hidden gets its impression here; impressed_ keeps
    // hiding and showing it again from counting twice.
    if (loaded() && !impressed_) recordImpression();
}

void BannerView::hide() {
    if (destroyed_) return;
    visible_ = false;
    if (engine::GameObject* root = root_.get()) root->setActive(false);
}

void BannerView::destroy() {
    if (destroyed_) return;
    // Never cleared, so a second call, such as the destructor's after an explicit destroy, returns
    // early, and answers still on their way are dropped.
    destroyed_ = true;
    visible_ = false;
    if (engine::GameObject* root = root_.get()) root->scene().destroy(*root);
}

void BannerView::loadAd(const AdRequest& request) {
    auto sdk = sdk_.lock();
    if (!sdk || destroyed_) return;
    // Numbers the loads so that the latest wins: with loads 1 and 2 both on their way generation_
    // is 2, so answer 1 is dropped without an event, even if load 2 then fails.
    const int generation = ++generation_;
    sdk->send(AdFormat::Banner, adUnitId_, request, [weak = weak_from_this(), generation](const Sdk::Answer& a) {
        if (auto self = weak.lock()) self->answer(generation, a.error, a.response, a.value);
    });
}

void BannerView::answer(int generation, const std::optional<AdError>& error, const ResponseInfo& response,
                        AdValue value) {
    // A later load replaces this one; a destroyed view takes no advert.
    if (destroyed_ || generation != generation_) return;
    // A failed load leaves the advert already shown, its response and its impression state as they
    // were.
    if (error) {
        raise(&BannerView::onBannerAdLoadFailed, *error);
        return;
    }
    response_ = response;
    value_ = std::move(value);
    impressed_ = false;
    engine::GameObject* view = view_.get();
    auto sdk = sdk_.lock();
    if (!view || !sdk) return;
    if (engine::Transform* old = view->transform().find("adBannerCreative")) view->scene().destroy(old->gameObject());
    // The strip gets its colour and press handler with the first advert and keeps them; later
    // loads replace just the creative inside it.
    if (!view->getComponent<engine::UIImage>()) {
        view->addComponent<engine::UIImage>().color = kStripColor;
        view->addComponent<engine::UIButton>().onPress = [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->click();
        };
    }
    const bool test = SimulatedNetwork::unit(adUnitId_).value_or(SimulatedNetwork::Unit{}).test;
    buildBannerCreative(*view, sdk->houseAdvert(), test);
    raise(&BannerView::onBannerAdLoaded);
    if (visible_) recordImpression();
}

void BannerView::recordImpression() {
    impressed_ = true;
    raise(&BannerView::onAdImpressionRecorded);
    raise(&BannerView::onAdPaid, value_);
}

// The desktop hands the link to the system's browser and goes on at once, so the
// full-screen opened and closed events come together.
void BannerView::click() {
    auto sdk = sdk_.lock();
    if (!sdk || destroyed_ || !visible_) return;
    raise(&BannerView::onAdClicked);
    raise(&BannerView::onAdFullScreenContentOpened);
    sdk->runtime().app().openURL(HouseAdvert::kLink);
    raise(&BannerView::onAdFullScreenContentClosed);
}

template <class F, class... Args>
void BannerView::raise(F BannerView::*handler, Args... args) {
    if (auto sdk = sdk_.lock()) sdk->postHandler(weak_from_this(), handler, args...);
}

} // namespace adsdk
