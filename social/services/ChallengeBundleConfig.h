#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Challenges {

// The look of a challenge that its asset pack carries: the progress bar's colour and the title.
//
//   <pack>/ChallengeBundleConfig.json: {"$type": "ChallengeBundleConfig", "challengeTitle": "Attack Blast",
//                                       "progressBarColor": {"r": 1, "g": 0.4, "b": 0, "a": 1}}
class ChallengeBundleConfig : public Engine::Object {
public:
    static constexpr const char* kTypeName = "ChallengeBundleConfig";

    Engine::Color progressBarColor{1, 0, 0, 1};
    std::string challengeTitle;

    TOVU_JSON_RECORD(ChallengeBundleConfig, (progressBarColor), (challengeTitle))
};

}  // namespace Tovu::Challenges
