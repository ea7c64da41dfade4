#pragma once

#include <memory>
#include <vector>

#include "services/analytics/AnalyticsService.h"

namespace Tovu::App {

class PlatformServices;

// The game's analytics back ends over the platform's analytics clients, in the order the bridge hands them
// each event. The attribution back end comes last: the keys it copies into an event are its own, and no
// other back end should see them.
class AnalyticsBackEnds {
public:
    AnalyticsBackEnds() = delete;

    static std::vector<std::shared_ptr<Analytics::Services::AnalyticsService>> Create(
        const PlatformServices& platform);
};

}  // namespace Tovu::App
