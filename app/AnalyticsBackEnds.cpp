/*
 * Builds the analytics services from the platform's clients and gives back one shared list of
 * them. Player data such as the login method and the Facebook user id is not read here: it goes in
 * as callbacks that look it up when a service calls them. The callbacks capture nothing, so they
 * hold no reference to the platform object or to this call.
 */
#include "app/AnalyticsBackEnds.h"

#include "app/PlatformServices.h"
#include "core/services/ServiceLocator.h"
#include "covel/interfaces/ICovelService.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/auth/FacebookUtils.h"
#include "services/analytics/AppsFlyerAnalyticsService.h"
#include "services/analytics/FirebaseAnalyticsService.h"
#include "services/analytics/MixPanelAnalyticsService.h"

namespace Tovu::App {

using namespace Analytics::Services;

std::vector<std::shared_ptr<AnalyticsService>> AnalyticsBackEnds::Create(const PlatformServices& platform) {
    auto loginMethod = [] { return Analytics::Events::AnalyticsEventFactory::GetLoginMethodString(); };
    MixPanelAnalyticsService::Providers providers;
    providers.loginMethod = loginMethod;
    providers.activeCovelIndex = [] {
        // Looked up on each call, so the list can be built before a covel service is registered;
        // until then the index is -1.
        auto covels = ::Tovu::Services::ServiceLocator::TryGetS<::Tovu::Services::ICovelService>();
        return covels ? covels->ActiveCovelIndex() : -1;
    };
    providers.facebookUserId = [] { return ::Tovu::Services::FacebookUtils::FacebookUserId(); };
    return {
        std::make_shared<FirebaseAnalyticsService>(platform.firebaseAnalytics(), loginMethod),
        std::make_shared<MixPanelAnalyticsService>(platform.mixpanel(), platform.settings().mixpanelToken,
                                                   std::move(providers)),
        std::make_shared<AppsFlyerAnalyticsService>(platform.appsFlyer()),
    };
}

}  // namespace Tovu::App
