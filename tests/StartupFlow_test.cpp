// The game's real start-up in one process, against the local server started in-process: the first scene,
// the bootstrapper with every service, the dialog and loading scenes, remote configuration, the login view,
// the guest sign-in through the real sign-in service, and the game scene; then a second start of the "same
// device" (the stored settings kept) that resumes the sign-in instead of making an account.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "app/GameSetup.h"
#include "app/PlatformServices.h"
#include "app/ScriptedPresses.h"
#include "app/bootstrap/Bootstrapper.h"
#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/services/ServiceLocator.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiDrawList.h"
#include "flow/loading/LoadingController.h"
#include "server/assets/AssetLoader.h"
#include "server/config/IConfigService.h"
#include "server/shared/SharedAssets.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/user/UserManager.h"
#include "slot/anticipation/IReelsAnticipationService.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "slot/interfaces/IRewardsService.h"
#include "social/interfaces/IChallengesService.h"
#include "social/interfaces/IReferrerService.h"
#include "store/interfaces/ISalesService.h"
#include "tests/GameSessionTest.h"
#include "testserver/Server.h"

namespace Tovu::App {
namespace {

using StartupFlowTest = GameSessionTest;

TEST_F(StartupFlowTest, ANewGuestReachesTheGameSceneAndTheNextStartResumesTheSameAccount) {
    std::string firstUid;
    {
        Start first(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton"});
        ASSERT_TRUE(first.RunUntil([&] { return first.InGame(); }, 30)) << "the guest never reached the game";
        EXPECT_EQ(first.loaded, (std::vector<std::string>{GameScenes::FirstScene, GameScenes::DialogScene,
                                                          GameScenes::LoadingScene, GameScenes::GameScene}));
        EXPECT_EQ(Services::SharedAssets::Int(Services::SharedAssets::LoadingProgress)->value, 100);
        auto users = Services::ServiceLocator::GetS<Managers::UserManager>();
        ASSERT_NE(users, nullptr);
        EXPECT_TRUE(users->IsLoggedIn());
        EXPECT_TRUE(users->IsGuestLoggedIn());
        EXPECT_TRUE(users->IsNewUser());
        // The state manager wrote the sign-in reply into the player model.
        EXPECT_FALSE(Services::SharedAssets::User()->ActiveCovelId().empty());
        ASSERT_NE(first.platform->auth()->currentUser(), nullptr);
        firstUid = first.platform->auth()->currentUser()->uid;
        // The loading scene went once the game scene had taken over.
        first.RunUntil([] { return false; }, 0.5);
        EXPECT_EQ(Engine::GameObject::Find("LoadingController"), nullptr);
    }
    {
        Start second(server_->BaseUrl(), dataDir_, device_, {});
        ASSERT_TRUE(second.RunUntil([&] { return second.InGame(); }, 30))
            << "the stored sign-in was not resumed";
        auto users = Services::ServiceLocator::GetS<Managers::UserManager>();
        ASSERT_NE(users, nullptr);
        EXPECT_TRUE(users->IsLoggedIn());
        EXPECT_FALSE(users->IsNewUser());
        ASSERT_NE(second.platform->auth()->currentUser(), nullptr);
        EXPECT_EQ(second.platform->auth()->currentUser()->uid, firstUid);
    }
}

// Where each part of the slot screen is drawn, from the draw list of a signed-in game (canvas units at one
// pixel each on the 540 x 960 screen, y up from the bottom).
TEST_F(StartupFlowTest, TheSlotScreenDrawsItsPartsWhereItsLayoutPutsThem) {
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton"});
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame(); }, 30));
    start.RunUntil([] { return false; }, 2);  // the counters have run up and the next loot target shows

    Engine::UiDrawList::Options options;
    options.pixelsPerUnit = Engine::Vec2(1, 1);
    const std::vector<Engine::UiDrawItem> items = Engine::UiDrawList::Build(options);
    // The union of what the object and its children draw.
    auto drawn = [&](const std::string& name) {
        const Engine::GameObject* object = Engine::GameObject::Find(name);
        std::optional<Engine::Rect> area;
        if (object == nullptr) {
            return area;
        }
        for (const Engine::UiDrawItem& item : items) {
            if (item.source == nullptr) {
                continue;
            }
            // What a mask lets through (a reel's strip runs far outside its window).
            Engine::Rect seen = item.rect;
            if (item.clipped) {
                const float x0 = std::max(seen.xMin(), item.clip.xMin());
                const float y0 = std::max(seen.yMin(), item.clip.yMin());
                const float x1 = std::min(seen.xMax(), item.clip.xMax());
                const float y1 = std::min(seen.yMax(), item.clip.yMax());
                if (x1 <= x0 || y1 <= y0) {
                    continue;
                }
                seen = Engine::Rect(x0, y0, x1 - x0, y1 - y0);
            }
            for (const Engine::Transform* t = item.source->transform(); t != nullptr; t = t->parent()) {
                if (t->gameObject() == object) {
                    if (area) {
                        const float x0 = std::min(area->xMin(), seen.xMin());
                        const float y0 = std::min(area->yMin(), seen.yMin());
                        const float x1 = std::max(area->xMax(), seen.xMax());
                        const float y1 = std::max(area->yMax(), seen.yMax());
                        area = Engine::Rect(x0, y0, x1 - x0, y1 - y0);
                    } else {
                        area = seen;
                    }
                    break;
                }
            }
        }
        return area;
    };
    auto text = [&](const std::string& name) {
        for (const Engine::UiDrawItem& item : items) {
            if (item.kind == Engine::UiDrawItem::Kind::TextRun && item.source != nullptr &&
                item.source->gameObject()->name() == name) {
                return item.text;
            }
        }
        return std::string();
    };

    const auto gold = drawn("GoldCounter"), spins = drawn("SpinsCounter"), shields = drawn("Shields"),
               reels = drawn("Reels"), spinButton = drawn("SpinButton"), balance = drawn("SpinsBar"),
               betButton = drawn("MultiBetButton");
    for (const auto& [name, area] : {std::pair{"GoldCounter", gold},
                                     {"SpinsCounter", spins},
                                     {"Shields", shields},
                                     {"Reels", reels},
                                     {"SpinButton", spinButton},
                                     {"SpinsBar", balance}}) {
        ASSERT_TRUE(area.has_value()) << name << " is not drawn";
        EXPECT_GE(area->xMin(), -1) << name;
        EXPECT_LE(area->xMax(), 541) << name;
        EXPECT_GE(area->yMin(), -1) << name;
        EXPECT_LE(area->yMax(), 961) << name;
    }
    // The top bar along the top edge, gold, spins and shields left to right.
    for (const auto& item : {gold, spins, shields}) {
        EXPECT_GT(item->yMin(), 860);
    }
    EXPECT_LT(gold->xMax(), spins->xMin());
    EXPECT_LT(spins->xMax(), shields->xMin());
    // Under it, top to bottom: the reels, the spin button, the balance bar; all centred.
    EXPECT_LT(reels->yMax(), gold->yMin());
    EXPECT_LT(spinButton->yMax(), reels->yMin());
    EXPECT_LT(balance->yMax(), spinButton->yMin());
    for (const auto& item : {reels, spinButton}) {
        EXPECT_NEAR(item->center().x, 270, 3);
    }
    // The bet button left of the spin button, on its row.
    EXPECT_LT(betButton->xMax(), spinButton->xMin());
    EXPECT_NEAR(betButton->center().y, spinButton->center().y, 30);
    EXPECT_LT(balance->xMin(), 270);
    EXPECT_GT(balance->xMax(), 270);
    // The texts say what the player holds.
    const auto user = Services::SharedAssets::User();
    EXPECT_EQ(text("SpinsText"), std::to_string(user->spinConfig->value.balance));
    EXPECT_FALSE(text("GoldText").empty());
}

TEST_F(StartupFlowTest, WithNobodySignedInTheLoginViewWaitsForThePlayer) {
    Start start(server_->BaseUrl(), dataDir_, device_, {});
    ASSERT_TRUE(start.RunUntil(
        [] {
            const auto* guest = Engine::GameObject::Find("GuestButton");
            return guest != nullptr && guest->activeInHierarchy();
        },
        10));
    EXPECT_EQ(Services::SharedAssets::Int(Services::SharedAssets::LoadingProgress)->value, 100);
    // Nobody presses anything: the game stays at the login view.
    start.RunUntil([] { return false; }, 3);
    EXPECT_FALSE(start.InGame());
    auto users = Services::ServiceLocator::GetS<Managers::UserManager>();
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(users->IsLoggedIn());
}

// The loading scene's builder leaves the services to its controller, which takes the bootstrapper's from the
// locator as it wakes: each one the loading sequence calls is the one registered.
TEST_F(StartupFlowTest, TheLoadingControllerHoldsTheServicesTheBootstrapperRegistered) {
    Start start(server_->BaseUrl(), dataDir_, device_, {});
    Loading::LoadingController* controller = nullptr;
    ASSERT_TRUE(start.RunUntil(
        [&] {
            controller = start.h.scenes().FindObjectOfType<Loading::LoadingController>(true);
            return controller != nullptr;
        },
        5));
    using Services::ServiceLocator;
    const auto expectRegistered = [](const auto& field, const auto& registered, const char* name) {
        EXPECT_NE(registered, nullptr) << name;
        EXPECT_EQ(field, registered) << name;
    };
    expectRegistered(controller->configService, ServiceLocator::GetS<Services::IConfigService>(), "config");
    expectRegistered(controller->referrerService, ServiceLocator::GetS<Services::IReferrerService>(),
                     "referrer");
    expectRegistered(controller->userManager, ServiceLocator::GetS<Managers::UserManager>(), "users");
    expectRegistered(controller->reelsAnticipationService,
                     ServiceLocator::GetS<Slot::Anticipation::IReelsAnticipationService>(), "anticipation");
    expectRegistered(controller->collectiblesService, ServiceLocator::GetS<Services::ICollectiblesService>(),
                     "collectibles");
    expectRegistered(controller->covelService, ServiceLocator::GetS<Services::ICovelService>(), "covel");
    expectRegistered(controller->salesService, ServiceLocator::GetS<Services::ISalesService>(), "sales");
    expectRegistered(controller->challengesService, ServiceLocator::GetS<Services::IChallengesService>(),
                     "challenges");
    expectRegistered(controller->countdownTimerService,
                     ServiceLocator::GetS<Timers::ICountdownTimerService>(), "timers");
    // The sequence runs on them to the login view, as it does with nobody signed in.
    EXPECT_TRUE(start.RunUntil(
        [] {
            const auto* guest = Engine::GameObject::Find("GuestButton");
            return guest != nullptr && guest->activeInHierarchy();
        },
        10));
}

// The asset packs' list cannot be fetched during loading: the error popup shows (rather than a bar frozen at
// 50), its button restarts the loading, the second attempt gets through and the player signs in.
TEST_F(StartupFlowTest, AFailedPackListDuringLoadingOffersARetryThatGetsThrough) {
    ArmFault(R"({"path": "/bundles/manifest.json", "count": 1, "status": 500})");
    Start start(server_->BaseUrl(), dataDir_, device_, {"CloseButton", "GuestButton", "GuestButton"});
    // The error popup's button is the first press; it can only be pressed once the popup is up.
    ASSERT_TRUE(start.RunUntil([&] { return start.presses->pressed() >= 1; }, 10))
        << "no error popup for the failed pack list";
    EXPECT_FALSE(start.InGame());
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame(); }, 30)) << "the retry did not reach the game";
    EXPECT_TRUE(start.presses->done());
}

// On the slot screen of a new player's first game, the popups that follow the sign-in open with the welcome
// bonus waiting under its claim token; a tap claims it from the local server, and the rewards fly onto the
// top bar's counters, which change only as they land, with the game running faster while they fly.
TEST_F(StartupFlowTest, TheWelcomeBonusIsClaimedAndFliesOntoItsCountersOnTheSlotScreen) {
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton"});
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame(); }, 30));
    auto popup = [&] { return start.h.scenes().FindObjectOfType<Rewards::TapToCollectPopup>(false); };
    ASSERT_TRUE(start.RunUntil([&] { return popup() != nullptr; }, 5)) << "no welcome bonus popup";
    start.RunUntil([] { return false; }, 2);  // the counters have run up
    EXPECT_EQ(Services::SharedAssets::ScreenState()->Value(), "slot");
    auto rewards = Services::ServiceLocator::GetS<Rewards::IRewardsService>();
    ASSERT_NE(rewards, nullptr);
    ASSERT_FALSE(rewards->GetClaimToken("welcomeBonus").empty()) << "a new guest has a welcome bonus waiting";

    auto user = Services::SharedAssets::User();
    const std::int64_t goldBefore = user->gold->value;
    int goldNotices = 0;
    const auto goldKey = user->gold->Updated.Add([&](std::int64_t) { ++goldNotices; });
    ScriptedPresses tap(start.h.engine(), {"TapToCollectButton"}, nullptr);

    float fastest = 1;
    std::int64_t goldAtClaim = -1;
    int noticesAtClaim = -1;
    ASSERT_TRUE(start.RunUntil(
        [&] {
            fastest = std::max(fastest, Engine::Time::timeScale());
            if (goldAtClaim < 0 && rewards->GetClaimToken("welcomeBonus").empty()) {
                goldAtClaim = user->gold->value;  // the reply is in; the counter has not moved yet
                noticesAtClaim = goldNotices;
            }
            return tap.done() && popup() == nullptr && Engine::Time::timeScale() == 1.f && goldNotices > 0;
        },
        20))
        << "the bonus was never collected";
    EXPECT_EQ(goldAtClaim, goldBefore + 25000);
    EXPECT_EQ(noticesAtClaim, 0) << "the gold counter moved before the coins landed";
    EXPECT_FLOAT_EQ(fastest, 1.4f);
    user->gold->Updated.Remove(goldKey);
}

// A restart raised while the game scene runs (as the error handling and a sign-out raise it) goes back
// through the loading scene, signs the same player in again and comes back to the slot screen, with the
// services of the first start still the ones registered.
TEST_F(StartupFlowTest, ARestartComesBackToTheSlotScreenWithTheSameServices) {
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton", "TapToCollectButton"});
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame() && start.presses->done(); }, 30));
    start.RunUntil([] { return false; }, 3);  // the welcome bonus has been collected
    const auto users = Services::ServiceLocator::GetS<Managers::UserManager>();
    const auto rewards = Services::ServiceLocator::GetS<Rewards::IRewardsService>();
    std::vector<std::string> screens;
    const auto key = Services::SharedAssets::ScreenState()->ScreenChangedEvent.Add(
        [&](const std::string&, const std::string& to) { screens.push_back(to); });
    start.loaded.clear();

    Services::SharedAssets::Event(Services::SharedAssets::RestartEvent)->Raise();
    ASSERT_TRUE(start.RunUntil(
        [&] {
            return start.InGame() && Services::SharedAssets::ScreenState()->Value() == "slot" &&
                   start.loaded.size() >= 2;
        },
        30))
        << "the restart did not come back to the slot screen";
    Services::SharedAssets::ScreenState()->ScreenChangedEvent.Remove(key);
    EXPECT_EQ(start.loaded, (std::vector<std::string>{GameScenes::LoadingScene, GameScenes::GameScene}));
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front(), "Loading");
    EXPECT_EQ(screens.back(), "slot");
    EXPECT_EQ(Services::ServiceLocator::GetS<Managers::UserManager>(), users);
    EXPECT_EQ(Services::ServiceLocator::GetS<Rewards::IRewardsService>(), rewards);
    EXPECT_TRUE(users->IsLoggedIn());
}

}  // namespace
}  // namespace Tovu::App
