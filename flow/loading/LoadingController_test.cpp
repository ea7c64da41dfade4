// The loading sequence over the start-up scenes: sign-in, remote configuration, the login view, the game
// scene, the restart, and what a failure at each stage leads to.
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
#include "flow/loading/LoadingTestSupport.h"
#include "server/config/RemoteConfigKeys.h"

namespace Tovu::Loading {
namespace {

using Error::ErrorEventArgs;
using Handle = ErrorEventArgs::ErrorHandle;
using State = LoadingController::State;
using StepList = std::vector<std::string>;

class LoadingControllerTest : public Testing::LoadingSceneTest {};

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

TEST_F(LoadingControllerTest, AStoredGuestGoesThroughEveryStepIntoTheGameScene) {
    StoreGuest();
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
    config->heldFetch->Resolve();
    EXPECT_EQ(anticipation->updates, 1);
    EXPECT_EQ(rewards->inits, 1);
    EXPECT_EQ(collectibles->loadConfigs, 1);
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
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        seen.push_back(progress->value);
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 100, 100}));
    EXPECT_FALSE(GameSceneLoaded());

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

TEST_F(LoadingControllerTest, WithNobodySignedInTheLoginViewFollowsOneRealSecondAfterTheConfiguration) {
    facebook->init.Resolve();
    OpenLoadingScene();
    EXPECT_EQ(progress->value, 100);
    EXPECT_FALSE(LoginViewShown());
    EXPECT_TRUE(progressView->activeSelf());

    // Game time stands still: the delay counts real time all the same.
    Engine::Time::set_timeScale(0);
    RunFor(0.9);
    EXPECT_FALSE(LoginViewShown());
    RunFor(0.15);
    EXPECT_TRUE(LoginViewShown());
    EXPECT_TRUE(loginView->buttons->activeSelf());
    EXPECT_FALSE(progressView->activeSelf());
    EXPECT_FALSE(debugView->activeSelf());
    Engine::Time::set_timeScale(1);

    loginView->LoginStarted.Raise();
    EXPECT_EQ(progress->value, 15);
    EXPECT_EQ(debugMessage->value, "Login Started");
    EXPECT_TRUE(progressView->activeSelf());
    EXPECT_FALSE(LoginViewShown());
    EXPECT_EQ(rewards->inits, 0);

    loginView->LoginSuccess.Raise();
    EXPECT_EQ(rewards->inits, 1);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_EQ(Steps(), (StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs",
                                 "PostConfigsProcess", "OnLoginSuccess", "FinishedLoading"}));
}

TEST_F(LoadingControllerTest, AFailedOrCancelledLoginShowsTheLoginViewAgain) {
    facebook->init.Resolve();
    OpenLoadingScene();
    RunFor(1.1);
    ASSERT_TRUE(LoginViewShown());

    loginView->LoginStarted.Raise();
    loginView->LoginError.Raise(std::make_exception_ptr(Engine::IOException("server down")));
    EXPECT_TRUE(LoginViewShown());
    EXPECT_FALSE(progressView->activeSelf());
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::None}));

    loginView->LoginStarted.Raise();
    loginView->LoginCancelled.Raise();
    EXPECT_TRUE(LoginViewShown());
    EXPECT_EQ(errors.size(), 1u) << "a cancel is no error";
}

TEST_F(LoadingControllerTest, AFailedConfigurationOffersARetryThatLoadsTheGameOnTheSecondFetch) {
    StoreGuest();
    config->fetchOutcomes.push_back(std::make_exception_ptr(Engine::IOException("config server down")));
    OpenLoadingScene();
    facebook->init.Resolve();
    Frames(1);
    ASSERT_EQ(config->fetches, 1);
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::Restart}));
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
    EXPECT_EQ(LoadingController::state, State::Restart);
    Frames(1);
    EXPECT_EQ(loadingLoads, 2);
    EXPECT_EQ(config->inits, 1) << "a restart does not initialise the services again";
    Frames(1);
    EXPECT_EQ(config->fetches, 2);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Steps(), (StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs",
                                 "OnRestartDone", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
                                 "OnLoginSuccess", "FinishedLoading"}));
}

TEST_F(LoadingControllerTest, AFailedAssetLoaderAlsoOffersTheRetry) {
    facebook->init.Resolve();
    failAssetLoader = true;
    OpenLoadingScene();
    EXPECT_EQ(errors, (std::vector<Handle>{Handle::Restart}));
    RunFor(1.5);
    EXPECT_FALSE(LoginViewShown()) << "the sequence stops at the failure";
}

TEST_F(LoadingControllerTest, TheRestartChannelIsLeftToTheGameOnceItHasTakenOver) {
    facebook->init.Resolve();
    OpenLoadingScene();
    LoadingController::state = State::InGame;
    restartEvent->Raise();
    EXPECT_EQ(timers->cancelAlls, 0);
    EXPECT_EQ(LoadingController::state, State::InGame);
}

TEST_F(LoadingControllerTest, AnAbandonedSequenceFailsQuietly) {
    StoreGuest();
    facebook->init.Resolve();
    config->holdFetch = true;
    OpenLoadingScene();
    Frames(1);
    ASSERT_TRUE(config->heldFetch.has_value());
    auto abandoned = *config->heldFetch;
    config->holdFetch = false;
    restartEvent->Raise();
    abandoned.Reject(Engine::OperationCanceledException("fetch dropped"));
    EXPECT_TRUE(errors.empty());
    transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 200,
                            Services::API::Testing::PlayableLoginReply());
    Frames(2);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoadingControllerTest, ARestartDuringTheHeldGameSceneLoadIsNotStuckBehindIt) {
    StoreGuest();
    OpenLoadingScene();
    facebook->init.Resolve();
    Frames(2);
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
    EXPECT_EQ(gameLoads, 2);
    EXPECT_EQ(LoadingController::state, State::InGame);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoadingControllerTest, ARestartSignsInAgainAndFetchesTheConfigurationWithTheFirstTextAgain) {
    StoreGuest();
    LoadingController::state = State::Restart;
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
    EXPECT_EQ(debugMessage->value, "Load Game Scene");
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(GameSceneLoaded());
    EXPECT_EQ(Steps(), (StepList{"OnRestartDone", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
                                 "OnLoginSuccess", "FinishedLoading"}));
}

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
    ASSERT_TRUE(users->IsLoggedIn());
    restartEvent->Raise();
    EXPECT_FALSE(users->IsLoggedIn());
    EXPECT_EQ(LoadingController::state, State::Restart);
    Frames(1);
    EXPECT_EQ(loadingLoads, 2);
}

// Each service the sequence calls, missing (the builder set none and the locator has none): the step that
// needs it fails as a failure of that service would, with a failure naming it, and the sequence goes on as
// it does after that failure.
enum class Missing { Config, Referrer, Users, Anticipation, Collectibles, Covel, Rewards, Sales, Challenges };

struct MissingCase {
    const char* name;
    Missing missing;
    std::string reported;  // the failure, in the log or on the error channel
    std::vector<Handle> errors;
    bool gameLoaded;
    bool loginViewShown;
    StepList steps;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

const StepList kEverySteps{"Initialize",         "LoginIfNeeded",  "OnInitializeDone", "LoadConfigs",
                           "PostConfigsProcess", "OnLoginSuccess", "FinishedLoading"};

const MissingCase kMissingCases[] = {
    {"configuration",
     Missing::Config,
     "No configuration service is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded failed", "OnInitializeDone", "LoadConfigs"}},
    {"referrer",
     Missing::Referrer,
     "No referrer service is registered",
     {},
     false,
     true,
     StepList{"Initialize", "LoginIfNeeded failed", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess"}},
    {"user manager",
     Missing::Users,
     "No user manager is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded", "LoginIfNeeded failed", "OnInitializeDone", "LoadConfigs",
              "PostConfigsProcess"}},
    {"anticipation",
     Missing::Anticipation,
     "No reels anticipation service is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess"}},
    {"collectibles",
     Missing::Collectibles,
     "No collectibles service is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess"}},
    {"covel",
     Missing::Covel,
     "No covel service is registered",
     {Handle::None},
     false,
     true,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
              "OnLoginSuccess", "Game scene bundles failed to load"}},
    {"rewards",
     Missing::Rewards,
     "No rewards service is registered",
     {Handle::None},
     false,
     true,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
              "OnLoginSuccess", "Game scene bundles failed to load"}},
    {"sales", Missing::Sales, "No sales service is registered", {}, true, false, kEverySteps},
    {"challenges", Missing::Challenges, "No challenges service is registered", {}, true, false, kEverySteps},
};

class LoadingControllerMissingServiceTest : public Testing::LoadingSceneTest,
                                            public ::testing::WithParamInterface<MissingCase> {
protected:
    void TakeAway(Missing missing) {
        switch (missing) {
            case Missing::Config:
                config = nullptr;
                break;
            case Missing::Referrer:
                referrer = nullptr;
                break;
            case Missing::Users:
                Services::ServiceLocator::Current()->Unregister<Managers::UserManager>();
                users = nullptr;
                break;
            case Missing::Anticipation:
                anticipation = nullptr;
                break;
            case Missing::Collectibles:
                collectibles = nullptr;
                break;
            case Missing::Covel:
                covel = nullptr;
                break;
            case Missing::Rewards:
                rewards = nullptr;
                break;
            case Missing::Sales:
                sales = nullptr;
                break;
            case Missing::Challenges:
                challenges = nullptr;
                break;
        }
    }
    bool Reported(const std::string& text) const {
        std::vector<std::string> lines = capture->Console(Engine::LogType::Exception);
        const auto errorLines = capture->Console(Engine::LogType::Error);
        lines.insert(lines.end(), errorLines.begin(), errorLines.end());
        lines.insert(lines.end(), raisedFailures.begin(), raisedFailures.end());
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_P(LoadingControllerMissingServiceTest, FailsTheStepThatNeedsIt) {
    const MissingCase& c = GetParam();
    StoreGuest();
    facebook->init.Resolve();
    TakeAway(c.missing);
    OpenLoadingScene();
    Frames(1);
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(Reported(c.reported));
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(GameSceneLoaded(), c.gameLoaded);
    EXPECT_EQ(LoginViewShown(), c.loginViewShown);
    EXPECT_EQ(Steps(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(EachService, LoadingControllerMissingServiceTest, ::testing::ValuesIn(kMissingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(LoadingControllerTest, TheRemoteTextDictionaryReplacesTheTextsOnlyWhenThereIsOne) {
    const std::string key(Services::RemoteConfigKeys::TextsDictionary);
    struct Case {
        const char* name;
        std::optional<std::string> remote;
        bool replaced;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", std::string(), false},
        {"not json", std::string("{broken"), false},
        {"a table",
         std::string(R"({"items":[{"id":"Login","items":[{"key":"loading_text_one","value":"Uno"}]}]})"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Prefs::DeleteKey(dictionary->storedSettingsKey);
        dictionary->LoadFromJson(
            R"({"items":[{"id":"Login","items":[{"key":"loading_text_one","value":"One"}]}]})");
        config->values.erase(key);
        if (c.remote) {
            config->values[key] = *c.remote;
        }
        LoadingController::ResetStateForTests();
        facebook->init = Engine::Promise<>::Resolved();
        OpenLoadingScene();
        EXPECT_EQ(dictionary->GetValue("Login", "loading_text_one").value_or(""), c.replaced ? "Uno" : "One");
        EXPECT_EQ(Engine::Prefs::HasKey(dictionary->storedSettingsKey), c.replaced);
        EXPECT_EQ(progress->value, 100) << "the start goes on either way";
    }
}

class NullDecoder final : public Engine::IImageDecoder {
public:
    Engine::DecodedImage Decode(std::string_view, const Engine::ImageDecodeLimits&) const override {
        throw Engine::FormatException("not decoded in this test");
    }
};

TEST_F(LoadingControllerTest, GuestPicturesAreCachedAheadOnlyWhenTheConfigurationNamesSome) {
    const std::string key(Services::RemoteConfigKeys::GuestAvatars);
    const auto dir =
        std::filesystem::temp_directory_path() / ("tovu-loading-avatars-" + std::to_string(::getpid()));
    NullDecoder decoder;
    {
        auto http = std::make_unique<Engine::FakeHttpTransport>();
        auto* avatarTransport = http.get();
        Engine::HttpClient avatarHttp(std::move(http));
        Engine::ImageCache cache(avatarHttp, decoder, dir);
        Extensions::ImageExtensions::UseCache(&cache);
        facebook->init.Resolve();

        config->values[key] = R"({"guestAvatarsUrls":[]})";
        OpenLoadingScene();
        EXPECT_TRUE(avatarTransport->requests().empty());

        LoadingController::ResetStateForTests();
        config->values[key] = R"({"guestAvatarsUrls":["https://pics.test/a.png","https://pics.test/b.png"]})";
        OpenLoadingScene();
        ASSERT_EQ(avatarTransport->requests().size(), 2u);
        EXPECT_EQ(avatarTransport->requests()[0].url, "https://pics.test/a.png");
        EXPECT_EQ(avatarTransport->requests()[1].url, "https://pics.test/b.png");
        Extensions::ImageExtensions::UseCache(nullptr);
    }
    // The cache went with the downloads in flight: their cancellation is not worth a warning.
    const auto warnings = capture->Console(Engine::LogType::Warning);
    EXPECT_TRUE(std::none_of(warnings.begin(), warnings.end(), [](const std::string& line) {
        return line.find("guest picture") != std::string::npos;
    }));
    std::filesystem::remove_all(dir);
}

TEST_F(LoadingControllerTest, UpdateProgressTruncates) {
    facebook->init.Resolve();
    OpenLoadingScene();
    controller->UpdateProgress(42.9f);
    EXPECT_EQ(progress->value, 42);
}

}  // namespace
}  // namespace Tovu::Loading
