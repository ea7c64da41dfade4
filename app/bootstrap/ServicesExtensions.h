#pragma once

#include <memory>

#include "collectibles/interfaces/ICollectiblesFtueService.h"
#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "core/popups/IPopupService.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/base/Object.h"
#include "server/api/ApiService.h"
#include "server/config/IConfigService.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/timers/IProgressIndicatorService.h"
#include "slot/interfaces/IRewardsService.h"
#include "social/interfaces/IChallengesService.h"

namespace Tovu::Services {

// Shortcuts to the registered services for any engine object (the object itself is not used; it keeps call
// sites reading like the object asks for its service). Each is ServiceLocator::GetS: null before the locator
// exists; a missing registration logs an error and throws.
class ServicesExtensions {
public:
    static std::shared_ptr<ICovelService> CovelService(const Engine::Object* = nullptr);
    static std::shared_ptr<Timers::ICountdownTimerService> CountdownService(const Engine::Object* = nullptr);
    static std::shared_ptr<IChallengesService> ChallengesService(const Engine::Object* = nullptr);
    // The registered IApiService as the concrete client; null when that entry is of another class.
    static std::shared_ptr<API::ApiService> ApiService(const Engine::Object* = nullptr);
    static std::shared_ptr<Timers::IProgressIndicatorService> IndicatorService(
        const Engine::Object* = nullptr);
    static std::shared_ptr<Rewards::IRewardsService> RewardService(const Engine::Object* = nullptr);
    static std::shared_ptr<IPopupService> PopupService(const Engine::Object* = nullptr);
    static std::shared_ptr<ICollectiblesService> CollectiblesService(const Engine::Object* = nullptr);
    static std::shared_ptr<ICollectiblesFtueService> CollectiblesFtueService(const Engine::Object* = nullptr);
    static std::shared_ptr<Analytics::Services::AnalyticsDispatcher> AnalyticsDispatcher(
        const Engine::Object* = nullptr);
    static std::shared_ptr<IConfigService> ConfigService(const Engine::Object* = nullptr);
};

}  // namespace Tovu::Services
