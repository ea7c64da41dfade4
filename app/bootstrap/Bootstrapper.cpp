/*
 * Builds the game's services and joins them to each other and to the settings of this run.
 * Configure stores the environment, Initialize then creates and registers the services one by one
 * and finally runs Init on those that need it, and Shutdown lets go of it all. The Load helpers
 * read the stored environment while they run, so Configure has to come before Initialize. Services
 * share events and values by fetching the same entries from SharedAssets. The initialised flag and
 * the environment are static state of the process, with no locking around them.
 */
#include "app/bootstrap/Bootstrapper.h"

#include <memory>
#include <utility>

#include "app/bootstrap/GameModels.h"

#include "collectibles/services/CollectiblesFtueService.h"
#include "collectibles/services/CollectiblesService.h"
#include "collectibles/services/PacksModel.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "core/logger/TovuLogger.h"
#include "core/popups/PopupService.h"
#include "core/services/ServiceLocator.h"
#include "covel/services/CovelService.h"
#include "engine/fx/ObjectPool.h"
#include "server/api/ApiService.h"
#include "server/auth/AuthService.h"
#include "server/config/ConfigService.h"
#include "server/shared/SharedAssets.h"
#include "server/timers/CountdownTimerService.h"
#include "server/timers/ProgressIndicatorService.h"
#include "server/user/UserManager.h"
#include "services/ftue/FtueConfig.h"
#include "services/notifications/NotificationsConfig.h"
#include "services/rateus/RateUsService.h"
#include "slot/anticipation/ReelsAnticipationService.h"
#include "slot/betmultiplier/BetMultiplierConfig.h"
#include "slot/collectpopups/FbConnectRewardsPopup.h"
#include "slot/collectpopups/SuperNewCovelRewards.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "slot/haptics/HapticsService.h"
#include "slot/rewards/RewardsService.h"
#include "slot/sound/SoundManager.h"
#include "social/services/BragService.h"
#include "social/services/ChallengesService.h"
#include "social/services/DeepLinkBonusLinkService.h"
#include "social/services/FirebaseDeepLinkService.h"
#include "social/services/ReferrerService.h"
#include "store/services/BillingManager.h"
#include "store/services/SalesService.h"

namespace Tovu::Services {

namespace {

// Stays true after Shutdown; only ResetForTests clears it. An Initialize after a plain Shutdown
// therefore does nothing.
bool initialized = false;
BootstrapEnvironment& Environment() {
    // Created on first use, so it can be called from other static initialisers without depending
    // on their order.
    static BootstrapEnvironment environment;
    return environment;
}

// The shared server client with this run's address, time-out and HTTP client, set in place: scene objects
// made before the services (the state manager of the first scene) already hold it.
std::shared_ptr<API::ApiService> LoadApiService() {
    // Runs twice during start-up, for the user manager and for the IApiService registration. Both
    // calls fetch the shared client and assign the same values, so the two end up with one object.
    // The values are assigned only here, so a Configure made after Initialize does not reach the
    // client by itself.
    auto api = SharedAssets::ApiService();
    const BootstrapEnvironment& env = Environment();
    api->apiSettings->url = env.serverUrl;
    api->apiSettings->timeout = env.requestTimeoutSeconds;
    api->httpClient = env.http;
    return api;
}

std::shared_ptr<Rewards::RewardsService> LoadRewardsService() {
    auto rewards = Rewards::RewardsService::Load();
    // A packs model that is already set is left alone, and a service that could not be loaded is
    // handed back as null.
    if (rewards && !rewards->packsModel) {
        // Packs that land are announced to the album's packs model.
        rewards->packsModel = SharedAssets::Model<Collectibles::PacksModel>(GameModels::PacksModel);
    }
    return rewards;
}

std::shared_ptr<Managers::UserManager> LoadUserManager() {
    // Made here and not loaded as an asset, so each channel and value it needs has to be assigned
    // by hand. A field added to the manager needs its line here too.
    auto manager = std::make_shared<Managers::UserManager>();
    manager->set_name("UserManager");
    manager->facebookPermissions = {"public_profile", "user_friends"};
    manager->apiService = LoadApiService();
    manager->restartEvent = SharedAssets::Event(SharedAssets::RestartEvent);
    manager->LinkWithFbCompleteEvent = SharedAssets::Event(SharedAssets::LinkWithFbCompleteEvent);
    manager->startLoadingEvent = SharedAssets::EventArg(SharedAssets::StartLoadingEvent);
    manager->stopLoadingEvent = SharedAssets::EventArg(SharedAssets::StopLoadingEvent);
    manager->loginEvent = SharedAssets::EventArg(SharedAssets::LoginEvent);
    manager->guestName = SharedAssets::String(SharedAssets::GuestName);
    manager->versionStatus = SharedAssets::Int(SharedAssets::VersionStatus);
    manager->guestAvatarIndex = SharedAssets::Int(SharedAssets::GuestAvatarIndex);
    manager->appleSignIn = Environment().appleSignIn;
    // What a finished Facebook link granted is collected in the tap-to-collect popup.
    manager->showFbConnectRewardsPopup = [](const std::vector<Rewards::ClaimedReward>& rewards) {
        // Looked up when the popup is wanted, not when the manager is built, so the callback uses
        // the service registered at that moment. If there is none, the caller gets a rejected
        // promise and its chain ends in an error instead of waiting.
        const auto popups = ServiceLocator::GetS<IPopupService>();
        if (!popups) {
            return Engine::Promise<>::Rejected(
                Engine::InvalidOperationException("The rewards of the Facebook link have no popup service"));
        }
        return Rewards::ShowFbConnectRewardsPopup(*popups, rewards);
    };
    return manager;
}

// The covel's rewards are collected in the tap-to-collect popups, without the service tint.
std::shared_ptr<Covel::CovelService> LoadCovelService() {
    auto service = Covel::CovelService::Load();
    if (!service) {
        return service;
    }
    // The covel code only fills in a request and knows nothing of the popup classes; this callback
    // translates it. A field added to the request reaches the popup only if it is copied here as
    // well.
    service->showCollectPopup = [](const Covel::CovelCollectPopupData& request) {
        const auto popups = ServiceLocator::GetS<IPopupService>();
        if (!popups) {
            return Engine::Promise<>::Rejected(
                Engine::InvalidOperationException("The covel rewards have no popup service"));
        }
        Rewards::TapToCollectData data;
        data.claimableSource = request.claimableSource;
        data.title = request.title;
        data.subtitle = request.subtitle;
        data.ribbonSubtitle = request.ribbonSubtitle;
        data.extraGraphics = request.extraGraphics;
        data.showCollectTargets = request.showCollectTargets;
        data.showConfetti = request.showConfetti;
        // Only this kind gets a popup of its own; any other kind falls through to the general
        // tap-to-collect popup with the same data.
        if (request.kind == Covel::CovelCollectPopupData::Kind::SuperNewCovelRewards) {
            return popups->CreateAndShowPopup<Rewards::SuperNewCovelRewards, Rewards::TapToCollectData>(
                data, false);
        }
        return popups->CreateAndShowPopup<Rewards::TapToCollectPopup, Rewards::TapToCollectData>(data, false);
    };
    return service;
}

std::shared_ptr<ConfigService> LoadConfigService() {
    auto config = ConfigService::Load();
    // Without a remote config in the environment, the service stays as it was loaded.
    if (Environment().remoteConfig) {
        config->SetRemoteConfig(Environment().remoteConfig);
    }
    return config;
}

std::shared_ptr<Timers::ProgressIndicatorService> LoadProgressIndicatorService() {
    auto service = std::make_shared<Timers::ProgressIndicatorService>();
    service->set_name("ProgressIndicatorService");
    service->startLoading = SharedAssets::EventArg(SharedAssets::StartLoadingEvent);
    service->stopLoading = SharedAssets::EventArg(SharedAssets::StopLoadingEvent);
    return service;
}

std::shared_ptr<Timers::CountdownTimerService> LoadCountdownTimerService() {
    auto service = std::make_shared<Timers::CountdownTimerService>();
    service->set_name("CountdownTimerService");
    return service;
}

std::shared_ptr<Social::FirebaseDeepLinkService> LoadDeepLinkService() {
    auto service = std::make_shared<Social::FirebaseDeepLinkService>();
    service->set_name(Social::FirebaseDeepLinkService::Path);
    return service;
}

}  // namespace

bool Bootstrapper::Initialized() {
    return initialized;
}

void Bootstrapper::Configure(BootstrapEnvironment environment) {
    // Replaces the whole environment, not just the fields the caller filled: after a run with a
    // time-out of 4, an environment that sets only the address brings the time-out back to its
    // default of 10.
    Environment() = std::move(environment);
}

const BootstrapEnvironment& Bootstrapper::environment() {
    // A reference to the live settings, which change with the next Configure or Shutdown; copy
    // what has to last longer.
    return Environment();
}

void Bootstrapper::Shutdown() {
    // The locator goes first, while the client and the environment still exist for services that
    // use them as they are destroyed. The environment's own references to the HTTP client and the
    // hosted services are released last.
    ServiceLocator::set_Current(nullptr);
    SharedAssets::DropApiService();
    Environment() = BootstrapEnvironment{};
}

void Bootstrapper::ResetForTests() {
    // Shutdown alone is not enough for a fresh start, because it leaves the flag set.
    Shutdown();
    initialized = false;
}

void Bootstrapper::Initialize() {
    if (initialized) {
        return;
    }
    // Set first: a call made while the services come up, or after a start-up that failed half way, must
    // not register everything a second time.
    initialized = true;

    // Shutdown does not name the pool, so a second start in the same process, as in tests, may
    // find it ready.
    if (!Engine::ObjectPool::IsInitialized()) {
        Engine::ObjectPool::Init();
    }
    SharedAssets::RegisterAssetTypes();
    ServiceLocator::Initialize();
    // Used to the end of this function, so nothing called from here may replace or drop the
    // current locator.
    ServiceLocator& locator = *ServiceLocator::Current();

    // The fixed order.
    locator.Register<IConfigService>(LoadConfigService());
    locator.Register<Ftue::FtueConfig>(std::make_shared<Ftue::FtueConfig>());
    locator.Register<Notifications::NotificationsConfig>(
        std::make_shared<Notifications::NotificationsConfig>());
    locator.Register<Slot::BetMultiplier::IBetMultiplierConfig>(
        std::make_shared<Slot::BetMultiplier::BetMultiplierConfig>());
    locator.Register<IReferrerService>(Social::ReferrerService::Load());
    locator.Register<IPopupService>(UI::PopupService::Load());
    locator.Register<Managers::UserManager>(LoadUserManager());
    // The same object under a second interface, so code that only asks for the sign-in state need
    // not know the manager. It has to follow the line that registers the manager.
    locator.Register<Managers::ISignInState>(locator.Get<Managers::UserManager>());
    locator.Register<Audio::ISoundService>(Audio::SoundManager::Load());
    locator.Register<Analytics::Services::AnalyticsDispatcher>(
        Analytics::Services::AnalyticsDispatcher::Load());
    locator.Register<Haptics::IHapticsService>(Haptics::HapticsService::Load());
    locator.Register<IRateUsService>(RateUs::RateUsService::Load());
    locator.Register<IBragService>(Social::BragService::Load());
    locator.Register<IBillingManager>(Store::BillingManager::Load());
    locator.Register<ISalesService>(Store::SalesService::Load());
    // The user manager above already holds this client; here it becomes available to everyone
    // else.
    locator.Register<IApiService>(LoadApiService());
    locator.Register<Timers::IProgressIndicatorService>(LoadProgressIndicatorService());
    locator.Register<ICollectiblesService>(Collectibles::CollectiblesService::Load());
    locator.Register<ICollectiblesFtueService>(Collectibles::CollectiblesFtueService::Load());
    locator.Register<IChallengesService>(Social::ChallengesService::Load());
    locator.Register<Rewards::IRewardsService>(LoadRewardsService());
    locator.Register<DeepLinkService>(LoadDeepLinkService());
    locator.Register<BonusLinkService>(Social::DeepLinkBonusLinkService::Load());
    locator.Register<Slot::Anticipation::IReelsAnticipationService>(
        Slot::Anticipation::ReelsAnticipationService::Load());
    locator.Register<Timers::ICountdownTimerService>(LoadCountdownTimerService());
    // Kept in a variable so that both registrations below share one object with one popup
    // callback.
    const auto covelService = LoadCovelService();
    locator.Register<ICovelService>(covelService);
    // Records of other players' covels (an attack's or a loot's target) name their packs through it.
    locator.Register<Covel::ICovelBundleIds>(covelService);
    locator.Register<IAuthService>(std::make_shared<AuthService>());

    // Init starts only when everything is registered, so an Init may look up any service, whatever
    // its place in the list above.
    locator.Get<Managers::UserManager>()->Init();
    locator.Get<ISalesService>()->Init();
    locator.Get<ICollectiblesFtueService>()->Init();
    locator.Get<DeepLinkService>()->Init();
    locator.Get<BonusLinkService>()->Init();
    // Init is reached through a second interface of the timer service. The result of the cast is
    // used unchecked, so a class that replaces CountdownTimerService must implement IInitializable
    // too, or start-up dereferences null.
    std::dynamic_pointer_cast<Core::ServiceLocator::IInitializable>(
        locator.Get<Timers::ICountdownTimerService>())
        ->Init();
}

}  // namespace Tovu::Services
