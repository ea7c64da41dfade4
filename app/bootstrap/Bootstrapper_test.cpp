// The bootstrapper against the game's real built-in resources: the registrations in their fixed order, the
// shared channels and values the services are wired with, and that it runs once per process.
#include "app/bootstrap/Bootstrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bootstrap/GameModels.h"
#include "app/bootstrap/ServicesExtensions.h"
#include "collectibles/services/PacksModel.h"
#include "core/popups/PopupService.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/fx/ObjectPool.h"
#include "engine/testing/EngineHarness.h"
#include "server/api/ApiService.h"
#include "server/auth/IAuthService.h"
#include "server/shared/SharedAssets.h"
#include "server/timers/CountdownTimerService.h"
#include "server/user/UserManager.h"
#include "services/ftue/FtueConfig.h"
#include "services/interfaces/IRateUsService.h"
#include "services/notifications/NotificationsConfig.h"
#include "slot/anticipation/IReelsAnticipationService.h"
#include "slot/betmultiplier/IBetMultiplierConfig.h"
#include "slot/interfaces/IHapticsService.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/rewards/RewardsService.h"
#include "social/interfaces/BonusLinkService.h"
#include "social/interfaces/DeepLinkService.h"
#include "social/interfaces/IBragService.h"
#include "social/interfaces/IReferrerService.h"
#include "social/services/FirebaseDeepLinkService.h"
#include "store/interfaces/IBillingManager.h"
#include "store/interfaces/ISalesService.h"

namespace Tovu::Services {
namespace {

// Starts each test from an uninitialised bootstrapper and an empty asset database. Both are static
// state of the process, so without this the result of one test would depend on those run before
// it.
class BootstrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Services of an earlier test are dropped before the database they were loaded from is
        // emptied.
        Bootstrapper::ResetForTests();
        Engine::AssetDatabase::Shared().Clear();
        // The provider has to be in place before a test calls Initialize, since the services load
        // their assets from this folder. The path is a macro that the build must define.
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
        h.scene();
    }
    // The same order as in SetUp: services first, then assets. The harness is a member and is
    // destroyed only after TearDown, so it still exists while the services go.
    void TearDown() override {
        Bootstrapper::ResetForTests();
        Engine::AssetDatabase::Shared().Clear();
    }

    Engine::EngineHarness h;
};

// Checks presence with Has, then that the shortcuts and the locator give out the same objects,
// then the visible effect of two of the Init calls. The order of registration is not looked at
// here.
TEST_F(BootstrapperTest, RegistersEveryServiceOnceAndInitialisesThem) {
    // Holds only because SetUp has cleared the flag; a failure here means that state leaked in
    // from another test.
    EXPECT_FALSE(Bootstrapper::Initialized());
    Bootstrapper::Initialize();
    ASSERT_TRUE(Bootstrapper::Initialized());
    // ASSERT and not EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(ServiceLocator::Current(), nullptr);
    const ServiceLocator& locator = *ServiceLocator::Current();

    // Has is a template, so each interface needs a lambda of its own; the name next to it is for
    // the failure message. A service newly added to Initialize is not noticed by this table until
    // it gets a row.
    const std::vector<std::pair<std::string, std::function<bool()>>> registered{
        {"IConfigService", [&] { return locator.Has<IConfigService>(); }},
        {"FtueConfig", [&] { return locator.Has<Ftue::FtueConfig>(); }},
        {"NotificationsConfig", [&] { return locator.Has<Notifications::NotificationsConfig>(); }},
        {"IBetMultiplierConfig", [&] { return locator.Has<Slot::BetMultiplier::IBetMultiplierConfig>(); }},
        {"IReferrerService", [&] { return locator.Has<IReferrerService>(); }},
        {"IPopupService", [&] { return locator.Has<IPopupService>(); }},
        {"UserManager", [&] { return locator.Has<Managers::UserManager>(); }},
        {"ISoundService", [&] { return locator.Has<Audio::ISoundService>(); }},
        {"AnalyticsDispatcher", [&] { return locator.Has<Analytics::Services::AnalyticsDispatcher>(); }},
        {"IHapticsService", [&] { return locator.Has<Haptics::IHapticsService>(); }},
        {"IRateUsService", [&] { return locator.Has<IRateUsService>(); }},
        {"IBragService", [&] { return locator.Has<IBragService>(); }},
        {"IBillingManager", [&] { return locator.Has<IBillingManager>(); }},
        {"ISalesService", [&] { return locator.Has<ISalesService>(); }},
        {"IApiService", [&] { return locator.Has<IApiService>(); }},
        {"IProgressIndicatorService", [&] { return locator.Has<Timers::IProgressIndicatorService>(); }},
        {"ICollectiblesService", [&] { return locator.Has<ICollectiblesService>(); }},
        {"ICollectiblesFtueService", [&] { return locator.Has<ICollectiblesFtueService>(); }},
        {"IChallengesService", [&] { return locator.Has<IChallengesService>(); }},
        {"IRewardsService", [&] { return locator.Has<Rewards::IRewardsService>(); }},
        {"DeepLinkService", [&] { return locator.Has<DeepLinkService>(); }},
        {"BonusLinkService", [&] { return locator.Has<BonusLinkService>(); }},
        {"IReelsAnticipationService",
         [&] { return locator.Has<Slot::Anticipation::IReelsAnticipationService>(); }},
        {"ICountdownTimerService", [&] { return locator.Has<Timers::ICountdownTimerService>(); }},
        {"ICovelService", [&] { return locator.Has<ICovelService>(); }},
        {"IAuthService", [&] { return locator.Has<IAuthService>(); }},
    };
    for (const auto& [name, has] : registered) {
        // EXPECT lets the loop run on, so one run names all the missing services and not just the
        // first.
        EXPECT_TRUE(has()) << name;
    }
    EXPECT_TRUE(Engine::ObjectPool::IsInitialized());

    // The shortcuts hand out the registered objects.
    EXPECT_EQ(ServicesExtensions::ApiService().get(), ServiceLocator::GetS<IApiService>().get());
    // These compare pointers, so an equal but separate instance would fail.
    EXPECT_EQ(ServicesExtensions::PopupService(), ServiceLocator::GetS<IPopupService>());
    EXPECT_EQ(ServicesExtensions::CovelService(), ServiceLocator::GetS<ICovelService>());
    // The same covel service names other covels' packs to the records below the features.
    EXPECT_EQ(ServiceLocator::GetS<Covel::ICovelBundleIds>(),
              std::static_pointer_cast<Covel::ICovelBundleIds>(ServiceLocator::GetS<ICovelService>()));
    EXPECT_EQ(ServicesExtensions::ConfigService(), ServiceLocator::GetS<IConfigService>());
    EXPECT_EQ(ServicesExtensions::RewardService(), ServiceLocator::GetS<Rewards::IRewardsService>());
    // Closes the circle: the client in the shared assets, the one in the locator and the one from
    // the shortcut are a single object. Scene objects that took it before start-up therefore see
    // the address set later.
    EXPECT_EQ(SharedAssets::ApiService(), ServicesExtensions::ApiService());

    // Initialised at start-up: the deep links listen, the countdowns start empty.
    auto deepLinks =
        std::dynamic_pointer_cast<Social::FirebaseDeepLinkService>(locator.Get<DeepLinkService>());
    // The cast gives null if another class was registered under the interface; the test then stops
    // here instead of dereferencing it.
    ASSERT_NE(deepLinks, nullptr);
    EXPECT_TRUE(deepLinks->isInitialized());
    auto timers = std::dynamic_pointer_cast<Timers::CountdownTimerService>(
        locator.Get<Timers::ICountdownTimerService>());
    ASSERT_NE(timers, nullptr);
    // Looks inside the concrete class, as the cast above allows: no countdown may be running
    // straight after start-up.
    EXPECT_TRUE(timers->timersDictionary().empty());
}

// Channels and values are compared by identity. Two objects with equal contents would not do,
// because a change or an event raised on one would never reach listeners of the other.
TEST_F(BootstrapperTest, ServicesShareOneVersionStatusAndOneRestartChannel) {
    Bootstrapper::Initialize();
    auto api = ServicesExtensions::ApiService();
    auto users = ServiceLocator::GetS<Managers::UserManager>();
    ASSERT_NE(api, nullptr);
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(api->versionStatus, SharedAssets::Int(SharedAssets::VersionStatus));
    // Together with the line above this ties three holders to one object: the server client, the
    // user manager and the shared assets.
    EXPECT_EQ(users->versionStatus, api->versionStatus);
    EXPECT_EQ(users->restartEvent, SharedAssets::Event(SharedAssets::RestartEvent));
    // The manager got its client from an earlier call of LoadApiService than the one that was
    // registered, so this also shows that both calls return the same object.
    EXPECT_EQ(users->apiService, api);
    // The name in the stored preferences, in the user manager and, with the next line, in the user
    // model is one object, so a change made through one is seen by the others.
    EXPECT_EQ(users->guestName, SharedAssets::UserPrefs()->guestName);
    EXPECT_EQ(SharedAssets::User()->guestName, users->guestName);
    // The popup service closes its popups on that same restart channel.
    auto popups = std::dynamic_pointer_cast<UI::PopupService>(ServiceLocator::GetS<IPopupService>());
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->restartEvent, users->restartEvent);
}

// Rewards pass between the state manager and this service through a shared list, so the test
// checks which objects the service is wired to, and one path to show that its data was loaded.
TEST_F(BootstrapperTest, TheRewardsServiceIsTheBuiltInAssetOverTheSharedClaimableList) {
    Bootstrapper::Initialize();
    auto rewards = std::dynamic_pointer_cast<Rewards::RewardsService>(ServicesExtensions::RewardService());
    ASSERT_NE(rewards, nullptr);
    // Loading again returns the registered instance and not a copy. The packs model set during
    // start-up is therefore also there for code that loads the service itself.
    EXPECT_EQ(rewards, Rewards::RewardsService::Load());
    // The same list the state manager writes.
    EXPECT_EQ(rewards->claimableRewardsModel,
              SharedAssets::Model<Rewards::ClaimableRewardsListModel>(GameModels::ClaimableRewardsListModel));
    // A value from the asset's own data: a service created empty could pass the pointer checks but
    // would not know this path.
    EXPECT_EQ(rewards->GetResourcePathFromType("Spins"), "Effects/Fly/Spins");
    // Packs that land are announced to the album's packs model.
    EXPECT_EQ(rewards->packsModel, SharedAssets::Model<Collectibles::PacksModel>(GameModels::PacksModel));
}

// Holds on to the locator and two services, calls Initialize again and compares. Had the second
// call built a new locator or registered fresh services, the pointers would differ.
TEST_F(BootstrapperTest, ASecondCallChangesNothing) {
    Bootstrapper::Initialize();
    auto locator = ServiceLocator::Current();
    auto api = ServiceLocator::GetS<IApiService>();
    auto config = ServiceLocator::GetS<IConfigService>();
    Bootstrapper::Initialize();
    EXPECT_EQ(ServiceLocator::Current(), locator);
    EXPECT_EQ(ServiceLocator::GetS<IApiService>(), api);
    EXPECT_EQ(ServiceLocator::GetS<IConfigService>(), config);
}

// Follows the settings from Configure through Initialize into the client. Nothing is sent: the
// test only reads the values back.
TEST_F(BootstrapperTest, TheServerClientTakesTheRunsAddress) {
    BootstrapEnvironment env;
    env.serverUrl = "http://127.0.0.1:9";
    // Differs from the default of 10, so finding 4 in the client proves that the setting arrived.
    env.requestTimeoutSeconds = 4;
    env.http = std::make_shared<Engine::HttpClient>();
    // Has to stand before Initialize, which reads the environment while it builds the client.
    // Passing a copy keeps env usable for the comparison at the end.
    Bootstrapper::Configure(env);
    Bootstrapper::Initialize();
    auto api = ServicesExtensions::ApiService();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->ApiUrl(), "http://127.0.0.1:9");
    EXPECT_EQ(api->apiSettings->timeout, 4);
    // The very same HTTP client, not one built from the same settings, so the game's requests go
    // through the object the app supplied.
    EXPECT_EQ(api->httpClient, env.http);
}

}  // namespace
}  // namespace Tovu::Services
