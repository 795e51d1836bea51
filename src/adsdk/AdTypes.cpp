/*
 * Turns ad formats, errors and response descriptions into English text; any format but Banner
 * reads as "interstitial".
 */
#include "adsdk/AdTypes.h"

namespace adsdk {

const char* formatName(AdFormat format) { return format == AdFormat::Banner ? "banner" : "interstitial"; }

std::string AdError::toString() const { return "Code " + std::to_string(code) + ": " + message; }

std::string ResponseInfo::toString() const {
    return "Response ID: " + responseId + ", ad unit: " + adUnitId + ", source: " + adSource;
}

} // namespace adsdk
