/*
 * Each method asks ServiceLocator::GetS for one type and hands back the shared pointer it gets.
 * Nothing is cached here, so every call is a new lookup, and a caller that keeps the result shares
 * ownership of that service object.
 */
#include "app/bootstrap/ServicesExtensions.h"

#include "core/services/ServiceLocator.h"

namespace Tovu::Services {

std::shared_ptr<ICovelService> ServicesExtensions::CovelService(const Engine::Object*) {
    return ServiceLocator::GetS<ICovelService>();
}
std::shared_ptr<Timers::ICountdownTimerService> ServicesExtensions::CountdownService(const Engine::Object*) {
    return ServiceLocator::GetS<Timers::ICountdownTimerService>();
}
std::shared_ptr<IChallengesService> ServicesExtensions::ChallengesService(const Engine::Object*) {
    return ServiceLocator::GetS<IChallengesService>();
}
// The lookup key is the interface, while callers get the concrete class, so the cast is checked at
// run time. A null from the locator passes through the cast as null; otherwise the result shares
// ownership with the registered pointer.
std::shared_ptr<API::ApiService> ServicesExtensions::ApiService(const Engine::Object*) {
    return std::dynamic_pointer_cast<API::ApiService>(ServiceLocator::GetS<IApiService>());
}
std::shared_ptr<Timers::IProgressIndicatorService> ServicesExtensions::IndicatorService(
    const Engine::Object*) {
    return ServiceLocator::GetS<Timers::IProgressIndicatorService>();
}
std::shared_ptr<Rewards::IRewardsService> ServicesExtensions::RewardService(const Engine::Object*) {
    return ServiceLocator::GetS<Rewards::IRewardsService>();
}
std::shared_ptr<IPopupService> ServicesExtensions::PopupService(const Engine::Object*) {
    return ServiceLocator::GetS<IPopupService>();
}
std::shared_ptr<ICollectiblesService> ServicesExtensions::CollectiblesService(const Engine::Object*) {
    return ServiceLocator::GetS<ICollectiblesService>();
}
std::shared_ptr<ICollectiblesFtueService> ServicesExtensions::CollectiblesFtueService(const Engine::Object*) {
    return ServiceLocator::GetS<ICollectiblesFtueService>();
}
// Looked up by the class itself rather than an interface. The type is written with its namespaces
// because, inside this class, the plain name means the method.
std::shared_ptr<Analytics::Services::AnalyticsDispatcher> ServicesExtensions::AnalyticsDispatcher(
    const Engine::Object*) {
    return ServiceLocator::GetS<Analytics::Services::AnalyticsDispatcher>();
}
std::shared_ptr<IConfigService> ServicesExtensions::ConfigService(const Engine::Object*) {
    return ServiceLocator::GetS<IConfigService>();
}

}  // namespace Tovu::Services
