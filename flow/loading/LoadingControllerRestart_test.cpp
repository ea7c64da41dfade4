// The loading sequence once the game has taken over: the restart, an abandoned sequence, the steps that do
// not keep the game scene back, and the services taken from the locator.
#include "flow/loading/LoadingController.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/images/ImageExtensions.h"
#include "engine/device/Prefs.h"
#include "engine/net/ImageCache.h"
#include "engine/time/Time.h"
#include "flow/loading/LoadingControllerTest.h"
#include "flow/loading/LoadingTestSupport.h"
#include "server/config/RemoteConfigKeys.h"

namespace Tovu::Loading {
namespace {

using Error::ErrorEventArgs;
using Handle = ErrorEventArgs::ErrorHandle;
using State = LoadingController::State;
using StepList = std::vector<std::string>;
using Testing::LoadingControllerTest;

// The controller is still awake and subscribed here, so the raised event does reach it. The state
// alone makes it stand aside: no timers are cancelled and no reload begins.
TEST_F(LoadingControllerTest, TheRestartChannelIsLeftToTheGameOnceItHasTakenOver) {
    facebook->init.Resolve();
    OpenLoadingScene();
    LoadingController::state = State::InGame;
    restartEvent->Raise();
    EXPECT_EQ(timers->cancelAlls, 0);
    EXPECT_EQ(LoadingController::state, State::InGame);
}

// The first run is caught waiting for its configuration, a restart takes over, and only then does
// the old fetch fail. That late failure belongs to a sequence number that is no longer current, so
// it must not open an error popup over the new run.
TEST_F(LoadingControllerTest, AnAbandonedSequenceFailsQuietly) {
    StoreGuest();
    facebook->init.Resolve();
    config->holdFetch = true;
    OpenLoadingScene();
    Frames(1);
    ASSERT_TRUE(config->heldFetch.has_value());
    // Copied out before the restart, so that the old fetch can still be rejected once the fixture
    // moves on to a new one.
    auto abandoned = *config->heldFetch;
    // Lets the fetch of the restarted run complete by itself; otherwise the second run would wait
    // as the first did.
    config->holdFetch = false;
    restartEvent->Raise();
    abandoned.Reject(Engine::OperationCanceledException("fetch dropped"));
    EXPECT_TRUE(errors.empty());
    // A restart signs in once more, so the second guest login needs a reply of its own, queued
    // before the frames that send the request.
    transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 200,
                            Services::API::Testing::PlayableLoginReply());
    Frames(2);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_TRUE(errors.empty());
}

// The game scene's activation is held back while the restart asks for the loading scene. The held
// load has to be let through first, or the reload would wait behind it without end.
TEST_F(LoadingControllerTest, ARestartDuringTheHeldGameSceneLoadIsNotStuckBehindIt) {
    StoreGuest();
    OpenLoadingScene();
    facebook->init.Resolve();
    Frames(2);
    // Both preconditions matter: a load must have begun and must not be finished, otherwise the
    // restart would not meet a held load at all.
    ASSERT_NE(controller->gameSceneLoad(), nullptr);
    ASSERT_FALSE(controller->gameSceneLoad()->isDone());
    transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 200,
                            Services::API::Testing::PlayableLoginReply());
    restartEvent->Raise();
    Frames(2);
    EXPECT_EQ(loadingLoads, 2) << "the loading scene came back";
    EXPECT_FALSE(GameSceneLoaded()) << "the reload replaced the game scene that was let through";
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    // The first load is the one let through and replaced by the reload, the second belongs to the
    // restarted run.
    EXPECT_EQ(gameLoads, 2);
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_TRUE(errors.empty());
}

// The state is set before the scene opens, so the controller takes the restart route from its
// start. That route skips the initialisation of the services, which is why both counts of inits
// stay at 0 while the configuration is fetched once.
TEST_F(LoadingControllerTest, ARestartSignsInAgainAndFetchesTheConfigurationWithTheFirstTextAgain) {
    StoreGuest();
    LoadingController::state = State::Restart;
    // A leftover from the finished run, so that the 0 expected below proves a reset and not a
    // fresh variable.
    progress->value = 100;
    OpenLoadingScene();
    EXPECT_EQ(progress->value, 0);
    EXPECT_TRUE(progressView->activeSelf());
    EXPECT_EQ(config->inits, 0);
    EXPECT_EQ(referrer->inits, 0);
    Frames(1);
    EXPECT_EQ(config->fetches, 1);
    EXPECT_EQ(anticipation->updates, 1) << "a restart applies the configuration again";
    EXPECT_EQ(loadingMessage->value, "One") << "the texts start over when the controller wakes";
    // One frame is enough to get this far: the login reply arrives in it, and the fetch and the
    // steps behind it settle without waiting.
    EXPECT_EQ(debugMessage->value, "Load Game Scene");
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    // The trace opens with "OnRestartDone" where a first start has "Initialize" and
    // "LoginIfNeeded"; from "OnInitializeDone" on both are the same.
    EXPECT_EQ(Steps(), (StepList{"OnRestartDone", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
                                 "OnLoginSuccess", "FinishedLoading"}));
}

// The sign-in comes before the fetch, so a server error there ends the restart with no
// configuration requested. The error carries no Restart hint, since the login view already gives
// the player a way on.
TEST_F(LoadingControllerTest, AFailedSignInOnRestartShowsTheLoginViewAndTheError) {
    authClient->SetCurrentUser(Platform::AuthUser{"guest_1", true, "", "anonymous", {}});
    transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 500, "{}");
    LoadingController::state = State::Restart;
    OpenLoadingScene();
    Frames(2);
    EXPECT_TRUE(LoginViewShown());
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::None}));
    EXPECT_EQ(config->fetches, 0);
}

// Packs cached ahead are a convenience, so a failed cache or a rejected covel load is passed over
// and the game still opens without a popup. A missing covel service, in contrast, leads back to
// the login view.
TEST_F(LoadingControllerTest, FailedPackCachingAndCovelLoadDoNotKeepTheGameSceneBack) {
    StoreGuest();
    facebook->init.Resolve();
    failCovel = true;
    challenges->fail = true;
    sales->failCache = true;
    OpenLoadingScene();
    Frames(1);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sales->registrations, 1) << "registered once the caching settled, failed or not";
    const auto lines = capture->Console(Engine::LogType::Error);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Can't cache challenge bundles") != lines.end());
}

TEST_F(LoadingControllerTest, ServicesTheBuilderLeavesUnsetAreTakenFromTheLocatorWhenItWakes) {
    // The builder sets only the configuration service; the locator holds another one, which stays unused.
    auto& locator = *Services::ServiceLocator::Current();
    // A second configuration service whose counters must stay at 0, which shows that the locator
    // fills gaps and does not override what the builder has set.
    auto otherConfig = std::make_shared<::Tovu::Testing::ScriptedConfigService>();
    locator.Register<Services::IConfigService>(otherConfig);
    locator.Register<Services::IReferrerService>(referrer);
    locator.Register<Slot::Anticipation::IReelsAnticipationService>(anticipation);
    locator.Register<Services::ICollectiblesService>(collectibles);
    locator.Register<Services::ICovelService>(covel);
    locator.Register<Services::ISalesService>(sales);
    locator.Register<Services::IChallengesService>(challenges);
    locator.Register<Rewards::IRewardsService>(rewards);
    locator.Register<Timers::ICountdownTimerService>(timers);
    builderSetsServices = false;
    StoreGuest();
    facebook->init.Resolve();
    OpenLoadingScene();

    // These comparisons are by pointer, so they prove that the very same objects were taken and
    // not merely equal ones.
    EXPECT_EQ(controller->configService, config);
    EXPECT_EQ(controller->referrerService, referrer);
    EXPECT_EQ(controller->userManager, users);
    EXPECT_EQ(controller->reelsAnticipationService, anticipation);
    EXPECT_EQ(controller->collectiblesService, collectibles);
    EXPECT_EQ(controller->covelService, covel);
    EXPECT_EQ(controller->salesService, sales);
    EXPECT_EQ(controller->challengesService, challenges);
    EXPECT_EQ(controller->rewardsService, rewards);
    EXPECT_EQ(controller->countdownTimerService, timers);
    Frames(1);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(rewards->inits, 1);
    EXPECT_EQ(config->inits, 1);
    EXPECT_EQ(otherConfig->inits, 0);
    EXPECT_EQ(otherConfig->fetches, 0);
}

TEST_F(LoadingControllerTest, WithoutCountdownTimersARestartStillSignsOutAndReloads) {
    StoreGuest();
    facebook->init.Resolve();
    timers = nullptr;
    OpenLoadingScene();
    Frames(1);
    // Without this check the sign-out expected below would also pass if the guest had never been
    // signed in.
    ASSERT_TRUE(users->IsLoggedIn());
    restartEvent->Raise();
    EXPECT_FALSE(users->IsLoggedIn());
    // Sign-out and state change happen within the raise itself; the reload of the scene needs the
    // following frame.
    EXPECT_EQ(LoadingController::state, State::Restart);
    Frames(1);
    EXPECT_EQ(loadingLoads, 2);
}

}  // namespace
}  // namespace Tovu::Loading
