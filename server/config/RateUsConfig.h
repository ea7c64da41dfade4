#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::RateUs {

// When the rate-us prompt is due: remote configuration "rate_us", else the rate-us service's own default.
struct RateUsConfig {
    static constexpr const char* RemoteConfigKey = "rate_us";

    std::vector<std::int32_t> covelCompleteIndices = {2, 4, 6, 10};  // active covel positions of the prompt
    std::int32_t covelGapBetweenOffers = 5;  // beyond the last listed position, every multiple of this
    bool enableRateUs = true;
    std::string androidUrl;         // the store page the web review opens (set on the service's asset)
    bool useNativeAndroid = false;  // the store's in-app review instead of the store page

    TOVU_JSON_RECORD(RateUsConfig, (covelCompleteIndices), (covelGapBetweenOffers), (enableRateUs),
                     (androidUrl), (useNativeAndroid))
};

}  // namespace Tovu::RateUs
