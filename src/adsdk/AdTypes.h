#pragma once

// The values the advertising SDK trades in: sizes and positions of banner views, requests
// and their global configuration, errors, earnings and response descriptions.

#include <cstdint>
#include <set>
#include <string>

namespace adsdk {

// The SDK's own test ad units: they always answer with a labelled test advert (when the
// network fills) and never earn. Publishers use them while a game is in development.
inline constexpr const char* kTestBannerUnitId = "adsdk-test/banner";
inline constexpr const char* kTestInterstitialUnitId = "adsdk-test/interstitial";

enum class AdFormat { Banner, Interstitial };
const char* formatName(AdFormat format);

// An ad's size in density-independent pixels (dp); 160 dp make an inch.
struct AdSize {
    int width = 0;
    int height = 0;
    // The standard banner.
    static AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

// Where a banner view sits: a strip along the top or the bottom edge of the screen.
enum class AdPosition { Top, Bottom };

enum class TagForChildDirectedTreatment { Unspecified, True, False };

// Settings that apply to every request made after they are set.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
};

struct AdRequest {
    std::set<std::string> keywords;
};

struct AdError {
    // Codes as the network reports them.
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNoFill = 3;

    int code = kInternalError;
    std::string message;
    // "Code 3: No fill."
    std::string toString() const;
};

// What an impression earned: micros of the currency (1,000,000 micros make one unit).
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

// Which answer of the network an advert came from.
struct ResponseInfo {
    std::string responseId;
    std::string adUnitId;
    std::string adSource;
    // "Response ID: house-7, ad unit: adsdk-test/banner, source: house advert"
    std::string toString() const;
};

} // namespace adsdk
