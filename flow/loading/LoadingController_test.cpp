// The loading sequence over the start-up scenes: the first start, sign-in, remote configuration, the login
// view, the game scene, and what a failure at each of them leads to.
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

// Opening the loading scene directly, with no services up, must send the process to the first
// scene. The state stays Init, so that the loading scene can make a regular start once it is
// reached the proper way.
TEST_F(LoadingControllerTest, OpenedBeforeTheServicesAreUpItGoesToTheFirstSceneAndDoesNothingElse) {
    bootstrap.bootstrapped = false;
    OpenLoadingScene();
    EXPECT_EQ(config->inits, 0);
    Frames(2);
    EXPECT_EQ(bootLoads, 1);
    EXPECT_FALSE(LoadingSceneLoaded());
    EXPECT_EQ(config->inits, 0);
    EXPECT_EQ(config->fetches, 0);
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(LoadingController::state, State::Init) << "its start did nothing";
}

// The state belongs to the process, not to the controller, so a second controller sees that a run
// is already under way and leaves it alone. Not even the login view may appear.
TEST_F(LoadingControllerTest, ASecondStartWhileLoadingDoesNothing) {
    LoadingController::state = State::Loading;
    OpenLoadingScene();
    Frames(3);
    EXPECT_EQ(config->inits, 0);
    EXPECT_EQ(config->fetches, 0);
    EXPECT_TRUE(Steps().empty());
    EXPECT_FALSE(LoginViewShown());
    EXPECT_EQ(LoadingController::state, State::Loading);
}

// The reference run, stopped at three points: the platform library's initialisation, the
// configuration fetch and the held scene load. At each stop the counters show what has happened
// and what must still be waiting.
TEST_F(LoadingControllerTest, AStoredGuestGoesThroughEveryStepIntoTheGameScene) {
    StoreGuest();
    // Keeps the sequence between sign-in and configuration, so that the steps which depend on the
    // configuration can be seen not to have run yet.
    config->holdFetch = true;
    config->values[std::string(Services::RemoteConfigKeys::BundlesUrl)] = "https://packs.test/list";
    progress->value = 33;  // whatever a previous run left
    OpenLoadingScene();

    EXPECT_EQ(progress->value, 0);
    EXPECT_EQ(loadingMessage->value, "One");
    EXPECT_EQ(debugMessage->value, "Initialize Services");
    EXPECT_TRUE(progressView->activeSelf());
    EXPECT_FALSE(debugView->activeSelf());
    EXPECT_EQ(LoadingController::state, State::Loading);
    EXPECT_EQ(config->inits, 1);
    EXPECT_EQ(referrer->inits, 1);

    facebook->init.Resolve();  // the one progress report of the three initialisations
    EXPECT_EQ(progress->value, 7);
    EXPECT_EQ(loadingMessage->value, "Two");
    EXPECT_EQ(debugMessage->value, "Login if needed");

    Frames(1);  // the guest's server login answers
    EXPECT_TRUE(users->IsLoggedIn());
    EXPECT_EQ(progress->value, 7) << "a guest sign-in reports no progress";
    EXPECT_EQ(config->fetches, 1);
    EXPECT_EQ(loadingMessage->value, "Three");
    EXPECT_EQ(debugMessage->value, "Fetch remote configs");

    EXPECT_EQ(anticipation->updates, 0) << "the table is refreshed only once the configuration is in";
    EXPECT_EQ(rewards->inits, 0) << "the rewards service is initialised only once the player is in";
    // Everything up to the start of the scene load runs inside this call, which is why the checks
    // that follow need no frame in between.
    config->heldFetch->Resolve();
    EXPECT_EQ(anticipation->updates, 1);
    EXPECT_EQ(rewards->inits, 1);
    EXPECT_EQ(collectibles->loadConfigs, 1);
    // The address comes from the value set in the configuration above, so the asset loader must
    // not start before the fetch is done.
    EXPECT_EQ(assetLoaderUrls, (std::vector<std::string>{"https://packs.test/list"}));
    EXPECT_EQ(sales->caches, 1);
    EXPECT_EQ(sales->registrations, 1);
    EXPECT_EQ(collectibles->cacheBundles, 1);
    EXPECT_EQ(challenges->inits, 1);
    EXPECT_EQ(loadedCovels, (std::vector<std::string>{"covel_1"}));
    EXPECT_EQ(debugMessage->value, "Load Game Scene");
    EXPECT_EQ(progress->value, 50) << "the load has not reported yet";

    // The held load jumps straight to 0.9: 100 at once, with nothing in between, and never lower.
    std::vector<int> seen;
    // Sampled after each frame rather than at the end, so that a bar which passes through lower
    // values or falls back would show.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        seen.push_back(progress->value);
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 100, 100}));
    EXPECT_FALSE(GameSceneLoaded());

    // 1.9 seconds stay short of the 2 second hold, and the 0.2 seconds after it pass it. The two
    // frames then let the scene activate and the loading scene unload.
    RunFor(1.9);
    EXPECT_FALSE(GameSceneLoaded()) << "activation waits 2 s of game time";
    RunFor(0.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(gameLoads, 1);
    EXPECT_FALSE(LoadingSceneLoaded());
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Steps(), (StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs",
                                 "PostConfigsProcess", "OnLoginSuccess", "FinishedLoading"}));
}

// With no stored user the bar fills to 100 and the login view waits for one more second. From
// there the test raises the view's own events, which is all the controller hears of a login made
// by hand.
TEST_F(LoadingControllerTest, WithNobodySignedInTheLoginViewFollowsOneRealSecondAfterTheConfiguration) {
    facebook->init.Resolve();
    OpenLoadingScene();
    EXPECT_EQ(progress->value, 100);
    EXPECT_FALSE(LoginViewShown());
    EXPECT_TRUE(progressView->activeSelf());

    // Game time stands still: the delay counts real time all the same.
    Engine::Time::set_timeScale(0);
    // 0.9 seconds are just too early; with the next 0.15 the total is 1.05 and the delay is over.
    RunFor(0.9);
    EXPECT_FALSE(LoginViewShown());
    RunFor(0.15);
    EXPECT_TRUE(LoginViewShown());
    EXPECT_TRUE(loginView->buttons->activeSelf());
    EXPECT_FALSE(progressView->activeSelf());
    EXPECT_FALSE(debugView->activeSelf());
    // Has to be restored before the login succeeds: the activation of the game scene waits in game
    // time, which would not advance at scale 0.
    Engine::Time::set_timeScale(1);

    loginView->LoginStarted.Raise();
    // The bar goes back from 100 to 15, since the login opens a new stretch of the loading.
    EXPECT_EQ(progress->value, 15);
    EXPECT_EQ(debugMessage->value, "Login Started");
    EXPECT_TRUE(progressView->activeSelf());
    EXPECT_FALSE(LoginViewShown());
    EXPECT_EQ(rewards->inits, 0);

    // The rewards service is initialised on success, not when the login starts, as the 0 just
    // before shows.
    loginView->LoginSuccess.Raise();
    EXPECT_EQ(rewards->inits, 1);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_EQ(Steps(), (StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs",
                                 "PostConfigsProcess", "OnLoginSuccess", "FinishedLoading"}));
}

// Both endings bring the login view back so that the player can try again, but only the failure is
// raised as an error. Its hint is None, because a retry needs no restart of the loading.
TEST_F(LoadingControllerTest, AFailedOrCancelledLoginShowsTheLoginViewAgain) {
    facebook->init.Resolve();
    OpenLoadingScene();
    RunFor(1.1);
    ASSERT_TRUE(LoginViewShown());

    loginView->LoginStarted.Raise();
    // The login view disappears when a login starts, so LoginStarted is raised before each
    // outcome; otherwise the view would be visible anyway and prove nothing.
    loginView->LoginError.Raise(std::make_exception_ptr(Engine::IOException("server down")));
    EXPECT_TRUE(LoginViewShown());
    EXPECT_FALSE(progressView->activeSelf());
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::None}));

    loginView->LoginStarted.Raise();
    loginView->LoginCancelled.Raise();
    EXPECT_TRUE(LoginViewShown());
    EXPECT_EQ(errors.size(), 1u) << "a cancel is no error";
}

// Follows a failed fetch through the popup's retry to a running game. One failing outcome is
// queued, so the first fetch uses it up and the second succeeds.
TEST_F(LoadingControllerTest, AFailedConfigurationOffersARetryThatLoadsTheGameOnTheSecondFetch) {
    StoreGuest();
    config->fetchOutcomes.push_back(std::make_exception_ptr(Engine::IOException("config server down")));
    OpenLoadingScene();
    facebook->init.Resolve();
    Frames(1);
    ASSERT_EQ(config->fetches, 1);
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::Restart}));
    // The bar stays where the failure found it and remains visible behind the popup.
    EXPECT_EQ(progress->value, 7);
    EXPECT_TRUE(progressView->activeSelf());
    const auto loggedErrors = capture->Console(Engine::LogType::Exception);
    EXPECT_TRUE(std::any_of(loggedErrors.begin(), loggedErrors.end(), [](const std::string& line) {
        return line.find("config server down") != std::string::npos;
    }));

    // The error popup's retry raises the restart channel.
    transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 200,
                            Services::API::Testing::PlayableLoginReply());
    restartEvent->Raise();
    EXPECT_FALSE(users->IsLoggedIn()) << "the restart signs the player out of this session first";
    EXPECT_EQ(timers->cancelAlls, 1);
    // Sign-out, cancelled timers and the new state are all in place before the first frame passes,
    // so the reloaded scene finds the state Restart when it starts.
    EXPECT_EQ(LoadingController::state, State::Restart);
    Frames(1);
    EXPECT_EQ(loadingLoads, 2);
    EXPECT_EQ(config->inits, 1) << "a restart does not initialise the services again";
    // The first frame reloads the scene; this one delivers the reply of the new sign-in, after
    // which the second fetch goes out.
    Frames(1);
    EXPECT_EQ(config->fetches, 2);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_EQ(errors.size(), 1u);
    // The first run breaks off after "LoadConfigs". The second opens with "OnRestartDone" and
    // repeats the rest, so "OnInitializeDone" and "LoadConfigs" appear twice.
    EXPECT_EQ(Steps(), (StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs",
                                 "OnRestartDone", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
                                 "OnLoginSuccess", "FinishedLoading"}));
}

TEST_F(LoadingControllerTest, AFailedAssetLoaderAlsoOffersTheRetry) {
    facebook->init.Resolve();
    failAssetLoader = true;
    OpenLoadingScene();
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::Restart}));
    // Nobody is signed in, so a run that went on would show the login view after 1 second. Waiting
    // 1.5 makes its absence meaningful.
    RunFor(1.5);
    EXPECT_FALSE(LoginViewShown()) << "the sequence stops at the failure";
}

}  // namespace
}  // namespace Tovu::Loading
