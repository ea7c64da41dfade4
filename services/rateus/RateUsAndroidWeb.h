#pragma once

#include <string>
#include <utility>

#include "services/interfaces/IRateUsNative.h"

namespace Tovu::RateUs {

// The review by the game's store page, opened in the device's browser or store app.
class RateUsAndroidWeb : public IRateUsNative {
public:
    explicit RateUsAndroidWeb(std::string url) : url(std::move(url)) {}

    // Opens `url` when it is an http or https address; anything else is refused with an error line.
    Engine::Routine NativeRateUs() override;

    std::string url;
};

}  // namespace Tovu::RateUs
