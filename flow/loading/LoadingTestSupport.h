/*
 * Lets a test run the loading sequence frame by frame and see what it called. SetUp connects the
 * values, the sign-in and the HTTP client and registers the scenes, but loads none. A test then
 * adjusts the switches and service pointers and calls OpenLoadingScene, whose load runs the
 * fixture's scene builder and creates the controller. Frames and RunFor move the sequence on, the
 * doubles count calls or fail on request, and TearDown checks that no failure escaped.
 */
#pragma once

// Shared pieces of this folder's tests (included only by *_test.cpp files): small stand-ins for the services
// the loading sequence calls, and an engine with the four scenes of the start-up, where the loading scene
// holds a controller wired to this fixture's values and services, among them a user manager that signs in
// over a scripted HTTP transport. No bootstrapper runs: a test bootstrap hook says the services are up, and
// what other objects read from the service locator is in a locator of the fixture's own.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/events/ErrorEventArgs.h"
#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/services/IInitializable.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "core/variables/IntVar.h"
#include "core/variables/StringVar.h"
#include "covel/interfaces/NullCovelService.h"
#include "engine/async/Promise.h"
#include "engine/base/Math.h"
#include "engine/device/Application.h"
#include "engine/device/Console.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "flow/loading/LoadingController.h"
#include "flow/loading/LoadingTexts.h"
#include "flow/loading/TestBootstrapHook.h"
#include "flow/login/LoginController.h"
#include "platform/social/IFacebookClient.h"
#include "platform/testing/FakeAuthClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/auth/AuthService.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/FirebaseUtils.h"
#include "server/config/IConfigService.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/messages/PlayableRepliesTestSupport.h"
#include "server/models/UserModel.h"
#include "server/testing/ScriptedConfigService.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/user/UserManager.h"
#include "slot/anticipation/IReelsAnticipationService.h"
#include "slot/interfaces/NullRewardsService.h"
#include "social/interfaces/IChallengesService.h"
#include "social/interfaces/IReferrerService.h"
#include "store/interfaces/NullSalesService.h"

namespace Tovu::Loading::Testing {

// Init succeeds at once and is counted. Both link calls reject instead of returning an empty
// string, so a caller that depended on a link would see a failure and not a believable value.
class FakeReferrerService final : public Services::IReferrerService {
public:
    int inits = 0;
    Engine::Promise<> Init() override {
        ++inits;
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<std::string> GetInviteLink() override {
        return Engine::Promise<std::string>::Rejected(Engine::NotSupportedException("no links here"));
    }
    Engine::Promise<std::string> GenerateBragLink(const std::string&, const std::string&) override {
        return Engine::Promise<std::string>::Rejected(Engine::NotSupportedException("no links here"));
    }
};

// Counts the two loading calls separately, so a test can tell that the configuration was loaded
// from whether the bundles were cached.
class FakeCollectiblesService final : public Services::ICollectiblesService {
public:
    int loadConfigs = 0;
    int cacheBundles = 0;
    void LoadConfigs() override { ++loadConfigs; }
    // Reports Active from the outset, whether or not LoadConfigs has run.
    Collectibles::CollectiblesServiceState GetState() const override {
        return Collectibles::CollectiblesServiceState::Active;
    }
    bool ShouldShowWelcomeScreen() const override { return false; }
    Engine::Promise<> CacheBundles() override {
        ++cacheBundles;
        return Engine::Promise<>::Resolved();
    }
};

// Stands in for the sales service with a caching step that can be made to fail. What is not
// overridden keeps the behaviour of NullSalesService.
class FakeSalesService final : public Services::NullSalesService {
public:
    int caches = 0;
    int registrations = 0;
    bool failCache = false;
    Engine::Promise<> CacheSaleBundles() override {
        // Counted before the failure check, so a rejected attempt shows up in the count as well.
        ++caches;
        if (failCache) {
            return Engine::Promise<>::Rejected(Engine::IOException("sale pack missing"));
        }
        return Engine::Promise<>::Resolved();
    }
    void RegisterToModelUpdates() override { ++registrations; }
};

// Init can be made to fail. The state queries answer that there is no challenge, and the popup
// calls resolve at once, so nothing waits on a dialog.
class FakeChallengesService final : public Services::IChallengesService {
public:
    int inits = 0;
    bool fail = false;
    Engine::Promise<> Init() override {
        // Counted ahead of the failure check, so a test can tell a failed initialisation from one
        // that was never attempted.
        ++inits;
        if (fail) {
            return Engine::Promise<>::Rejected(Engine::IOException("challenge pack missing"));
        }
        return Engine::Promise<>::Resolved();
    }
    bool IsChallengeReady() const override { return false; }
    bool HasActiveChallenge() const override { return false; }
    bool IsChallengeTimerActive() const override { return false; }
    bool WaitForCollect() const override { return false; }
    Engine::Promise<> ShowChallengesPopup(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> CheckChallengeRewardPopup() override { return Engine::Promise<>::Resolved(); }
    void HandleChallengeActionComplete() override {}
    Engine::Color ProgressBarColor() const override { return Engine::Color::White(); }
    bool IsComplete() const override { return false; }
    std::string ChallengeTitle() const override { return {}; }
    std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const override { return nullptr; }
    bool SpecialSymbolActive() const override { return false; }
};

class FakeCovelService final : public Services::NullCovelService {
public:
    // Read at each call, so a test may change the id at any time before the sequence asks for it.
    std::string covelId = "covel_1";
    std::string CurrentCovelBundleId() const override { return covelId; }
};

// Counts its initialisations; claims nothing and has no templates.
class FakeRewardsService final : public Rewards::NullRewardsService,
                                 public Core::ServiceLocator::IInitializable {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

// No timer ever runs here: the callbacks are dropped, so neither progress nor completion is
// reported, and each start returns the same id. Only CancelAll leaves a trace.
class FakeTimers final : public Timers::ICountdownTimerService {
public:
    int cancelAlls = 0;
    std::string StartTimer(Engine::UtcTime, Timers::TimerData::CompleteCallback,
                           Timers::TimerData::ProgressCallback) override {
        return "timer";
    }
    void Cancel(const std::string&) override {}
    void Cancel(Engine::UtcTime) override {}
    void CancelAll() override { ++cancelAlls; }
};

// A Facebook client whose initialisation completes when the test says so; nobody is signed in.
class HeldFacebookClient final : public Platform::IFacebookClient {
public:
    // Init hands out this one promise, so the test settles it for whoever is waiting. Until then a
    // sequence that waits for Facebook is held at that point.
    Engine::Promise<> init;
    Engine::Promise<> Init() override { return init; }
    // Asks only whether the promise is still pending, so a rejected initialisation counts as
    // initialised too.
    bool isInitialized() const override { return !init.IsPending(); }
    bool isLoggedIn() const override { return false; }
    std::optional<Platform::FacebookAccessToken> currentAccessToken() const override { return std::nullopt; }
    // Rejects at once, so an unexpected interactive login ends in a failure and does not leave the
    // sequence hanging.
    Engine::Promise<Platform::FacebookAccessToken> LogInWithReadPermissions(
        const std::vector<std::string>&) override {
        return Engine::Promise<Platform::FacebookAccessToken>::Rejected(
            Engine::NotSupportedException("no dialog"));
    }
    void LogOut() override {}
    bool CancelLogin() override { return false; }
};

// Counts the refreshes of the anticipation table from remote configuration.
class CountingAnticipation final : public Slot::Anticipation::IReelsAnticipationService {
public:
    int updates = 0;
    // Null stands for no anticipation data, here and in the lookup by type. The loading tests are
    // interested in the refresh count alone.
    std::shared_ptr<Slot::Anticipation::SlotAnticipationData> GetAnticipationDataFromSpinResult(
        const Slot::SpinResult&) override {
        return nullptr;
    }
    std::shared_ptr<Slot::Anticipation::SlotAnticipationData> GetDataFromAnticipationType(
        Slot::Anticipation::AnticipationType) override {
        return nullptr;
    }
    void UpdateFromRemoteConfig() override { ++updates; }
};

// The start-up scenes over a harness: index 0 (an empty stand-in for the preloader's scene), "DialogScene",
// "LoadingScene" (index 1, a controller wired to this fixture) and "GameScene" (one root object). A test
// takes a service away by setting its pointer to null before the loading scene is built (the user manager
// also by taking it out of the fixture's locator).
class LoadingSceneTest : public ::testing::Test {
protected:
    // Used both as the API's base address and as the prefix of the scripted replies. The two must
    // agree, or a request would not match its reply.
    static constexpr const char* kBase = "http://api.test";

    // Prepares the collaborators but builds no scene, so a test can still change switches,
    // pointers and replies before OpenLoadingScene. The order matters: the capture comes before
    // the locator is used, and the user manager gets its fields before its Init.
    void SetUp() override {
        // The controller's state is static, so whatever an earlier test left behind is cleared
        // first.
        LoadingController::ResetStateForTests();
        // The locator of this test's own, with a recording analytics dispatcher, holds what objects other
        // than the controller read from it: the sign-in service and the user manager.
        capture = std::make_unique<Tovu::Testing::TestLogCapture>();
        // Taken after the capture is created, because the capture puts the test's own locator in
        // place. A reference fetched earlier would lead to a different locator.
        auto& locator = *Services::ServiceLocator::Current();

        authClient = std::make_shared<Platform::Testing::FakeAuthClient>();
        // Installed before the sign-in service is constructed and before the user manager is
        // initialised, so both start with the fake client in place.
        Services::FirebaseUtils::SetAuth(authClient);
        locator.Register<Services::IAuthService>(std::make_shared<Services::AuthService>());
        Services::FacebookUtils::SetClient(facebook);

        auto owned = std::make_unique<Engine::FakeHttpTransport>();
        // The raw pointer is taken before the move, which leaves the unique pointer empty. From
        // then on the HTTP client owns the transport, and this pointer is valid only as long as
        // that client lives.
        transport = owned.get();
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = std::make_shared<Engine::HttpClient>(std::move(owned));
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = kBase;
        api->apiSettings->timeout = 7;
        api->versionStatus = std::make_shared<Core::IntVar>();
        Engine::Application::set_version("1.4.2");
        users = std::make_shared<Managers::UserManager>();
        users->apiService = api;
        // The same version value as the API service holds, so a change made by one is seen by the
        // other.
        users->versionStatus = api->versionStatus;
        // Also given to the controller, so a restart raised by the user manager arrives on the
        // event the controller knows.
        users->restartEvent = restartEvent;
        users->guestName = std::make_shared<Core::StringVar>();
        // A key of the tests' own keeps the stored name apart from those saved under other keys.
        users->guestName->prefsKey = "loading_test_guest_name";
        users->guestAvatarIndex = std::make_shared<Core::IntVar>();
        users->Init();
        locator.Register<Managers::UserManager>(users);

        dictionary->storedSettingsKey = "loading_test_dictionary";
        // The adjacent literals join into one JSON string: a single group "Login" with five
        // entries, loading_text_one to loading_text_five, whose values are "One" to "Five". A test
        // can therefore recognise each loading text by its value.
        dictionary->LoadFromJson(
            R"({"items":[{"id":"Login","items":[{"key":"loading_text_one","value":"One"},)"
            R"({"key":"loading_text_two","value":"Two"},{"key":"loading_text_three","value":"Three"},)"
            R"({"key":"loading_text_four","value":"Four"},{"key":"loading_text_five","value":"Five"}]}]})");
        texts->dictionaryConfig = dictionary;

        // Both lists grow by one for each raise, so the entries at the same index describe the
        // same error. An error raised without an exception adds an empty string, which keeps them
        // in step. An argument of another type makes the cast throw.
        errorEvent->RegisterListener([this](const std::any& a) {
            const auto& args = std::any_cast<const Error::ErrorEventArgs&>(a);
            errors.push_back(args.errorHandle);
            raisedFailures.push_back(args.exception ? Engine::DescribeException(args.exception)
                                                    : std::string());
        });

        // The handler captures this fixture, so the key is kept and the handler is removed in
        // TearDown. Left registered, it would write into a destroyed object.
        unhandled = Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                escaped.push_back(where + ": " + Engine::DescribeException(e));
            });

        auto& registry = h.scenes().registry();
        // Registering runs nothing. The counter rises when scene 0 is loaded, which is how a test
        // can see a return to the start of the game.
        registry.Register("Boot", 0, [this](Engine::Scene&) { ++bootLoads; });
        registry.Register("DialogScene", [](Engine::Scene&) {});
        registry.Register(LoadingController::LoadingSceneName, 1,
                          [this](Engine::Scene&) { BuildLoadingScene(); });
        // The root object gives the game scene some content, and the counter shows whether the
        // scene was loaded once or repeatedly.
        registry.Register(LoadingController::GameSceneName, [this](Engine::Scene&) {
            ++gameLoads;
            Engine::GameObject::Create("GameRoot");
        });
    }

    // Checks first and dismantles afterwards, because the checks need the capture. Reading the
    // first escaped entry is valid although the list is normally empty, since the message after
    // the assertion is evaluated only when it fails.
    void TearDown() override {
        // No step of the sequence may escape as a failure of an engine callback or a promise chain.
        EXPECT_TRUE(escaped.empty()) << escaped.front();
        // Removed before the fixture goes away, as the handler writes to its members.
        Engine::Console::UnhandledException().Remove(unhandled);
        // Nothing the sequence used was looked for in the locator and missed there.
        const auto lines = capture->Console(Engine::LogType::Error);
        // These lines were read before the capture is reset below. A service missing from the
        // locator would leave an error containing this phrase, and the offending line is printed
        // with the failure.
        for (const auto& line : lines) {
            EXPECT_EQ(line.find("not registered with"), std::string::npos) << line;
        }
        // The two clients are held statically, so they are cleared to keep this test's fakes from
        // reaching the next one.
        Services::FacebookUtils::SetClient(nullptr);
        Services::FirebaseUtils::SetAuth(nullptr);
        capture.reset();
        LoadingController::ResetStateForTests();
    }

    // Runs on each load of the loading scene, not once per test. Objects, controller and
    // references are new each time, while the values and doubles belong to the fixture and
    // persist, so the call counts add up across a restart.
    void BuildLoadingScene() {
        auto* progressObject = Engine::GameObject::Create("ProgressView");
        auto* debugObject = Engine::GameObject::Create("DebugProgressView");
        auto* loginObject = Engine::GameObject::Create("LoginView");
        auto* buttons = Engine::GameObject::Create("Buttons", loginObject->transform());
        auto* login = loginObject->AddComponent<Login::LoginController>();
        // The login controller needs its buttons object, so the child is created before the
        // component that refers to it.
        login->buttons = buttons;
        // Hidden at the start, so a later LoginViewShown means that the sequence itself brought
        // the view up.
        loginObject->SetActive(false);
        auto* controllerObject = Engine::GameObject::Create("LoadingController");
        auto* c = controllerObject->AddComponent<LoadingController>();
        c->loadingProgress = progress;
        c->debugProgressMessage = debugMessage;
        c->loadingProgressMessage = loadingMessage;
        c->loadingTexts = texts;
        c->dictionaryConfig = dictionary;
        c->userModel = userModel;
        c->progressView = progressObject;
        c->debugProgressView = debugObject;
        c->loginController = login;
        c->errorEvent = errorEvent;
        c->restartEvent = restartEvent;
        // Set regardless of builderSetsServices, because the configuration service is the one the
        // builder supplies in either mode.
        c->configService = config;
        // The pointers are copied as they stand at this moment. One that a test set to null
        // arrives as null, and clearing it after the load no longer affects this controller.
        if (builderSetsServices) {
            c->referrerService = referrer;
            c->userManager = users;
            c->reelsAnticipationService = anticipation;
            c->collectiblesService = collectibles;
            c->covelService = covel;
            c->salesService = sales;
            c->challengesService = challenges;
            c->rewardsService = rewards;
            c->countdownTimerService = timers;
        }
        // Replaces the asset loader with a recorder. The address is noted before the outcome is
        // chosen, so failed attempts are listed too, and the switch is read at call time, so a
        // test can fail the first attempt and let a retry succeed.
        c->initializeAssetLoader = [this](const std::string& url) {
            assetLoaderUrls.push_back(url);
            if (failAssetLoader) {
                return Engine::Promise<>::Rejected(Engine::IOException("no pack list"));
            }
            return Engine::Promise<>::Resolved();
        };
        // Works like the loader above: the id is recorded first, then failCovel decides between a
        // rejected and a resolved promise.
        c->loadCovel = [this](const std::string& id) {
            loadedCovels.push_back(id);
            if (failCovel) {
                return Engine::Promise<>::Rejected(Engine::IOException("covel pack missing"));
            }
            return Engine::Promise<>::Resolved();
        };
        // From here the fixture's references lead to the newest scene. After one restart
        // loadingLoads is 2, and the earlier controller can no longer be reached through the
        // fixture.
        controller = c;
        loginView = login;
        progressView = progressObject;
        debugView = debugObject;
        ++loadingLoads;
    }

    // Frames of the harness, with the API's HTTP client polled before each.
    void Frames(int count) {
        // Polling first means that a reply handed over by the HTTP client is already known when
        // the frame runs. Ticking alone would advance the engine but leave the API's requests
        // unanswered.
        for (int i = 0; i < count; ++i) {
            api->httpClient->Poll();
            h.Tick();
        }
    }
    // Measured on the engine's clock, which Tick has to advance, so a long wait need not take real
    // time. Whole frames are run, so it may overshoot by up to one frame, and with zero or
    // negative seconds it runs none.
    void RunFor(double seconds) {
        const double end = Engine::Time::realtimeSinceStartup() + seconds;
        while (Engine::Time::realtimeSinceStartup() < end) {
            Frames(1);
        }
    }
    // Makes the player a returning guest: an anonymous user is already signed in, and one
    // successful answer to the guest login is queued. Call it before the sequence signs in; a
    // second login needs another reply.
    void StoreGuest() {
        authClient->SetCurrentUser(Platform::AuthUser{"guest_1", true, "", "anonymous", {}});
        transport->EnqueueReply(Engine::HttpMethod::Post, std::string(kBase) + "/login/guest", 200,
                                Services::API::Testing::PlayableLoginReply());
    }
    // Set switches, replies and service pointers before this call, since the builder reads them
    // during the load. Afterwards the controller reference is filled.
    void OpenLoadingScene() {
        h.scenes().LoadScene(1, Engine::LoadSceneMode::Single);
        Frames(1);  // the load takes effect and the controller wakes
    }
    // Lists the steps recorded under the controller's type name, leaving out those of other
    // classes. It reads the capture, so it works only until TearDown resets that.
    std::vector<std::string> Steps() const {
        return capture->analytics().TechStepNames(LoadingController::kFullTypeName);
    }
    // The scene manager returns null for a scene that is not loaded. This tells what is present
    // now, while gameLoads tells how often the scene was built.
    bool GameSceneLoaded() { return h.scenes().GetSceneByName(LoadingController::GameSceneName) != nullptr; }
    bool LoadingSceneLoaded() {
        return h.scenes().GetSceneByName(LoadingController::LoadingSceneName) != nullptr;
    }
    // Also false while no loading scene has been built, because the reference is tested before it
    // is used.
    bool LoginViewShown() const { return loginView && loginView->gameObject()->activeSelf(); }

    // The services count as up unless a test says otherwise.
    TestBootstrapHook bootstrap{true};
    // Members are destroyed in reverse order, so the doubles and references declared below go
    // first, then the harness, and the bootstrap hook last.
    Engine::EngineHarness h;
    std::unique_ptr<Tovu::Testing::TestLogCapture> capture;
    std::shared_ptr<::Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<::Tovu::Testing::ScriptedConfigService>();
    std::shared_ptr<FakeReferrerService> referrer = std::make_shared<FakeReferrerService>();
    std::shared_ptr<FakeCollectiblesService> collectibles = std::make_shared<FakeCollectiblesService>();
    std::shared_ptr<FakeSalesService> sales = std::make_shared<FakeSalesService>();
    std::shared_ptr<FakeChallengesService> challenges = std::make_shared<FakeChallengesService>();
    std::shared_ptr<FakeCovelService> covel = std::make_shared<FakeCovelService>();
    std::shared_ptr<FakeRewardsService> rewards = std::make_shared<FakeRewardsService>();
    std::shared_ptr<CountingAnticipation> anticipation = std::make_shared<CountingAnticipation>();
    std::shared_ptr<FakeTimers> timers = std::make_shared<FakeTimers>();
    // Its promise stays pending until the test settles it, so Facebook is not ready by default.
    std::shared_ptr<HeldFacebookClient> facebook = std::make_shared<HeldFacebookClient>();
    std::shared_ptr<Platform::Testing::FakeAuthClient> authClient;
    // Not owned here; the API's HTTP client holds the transport. Tests use this pointer to queue
    // replies.
    Engine::FakeHttpTransport* transport = nullptr;
    std::shared_ptr<Services::API::ApiService> api;
    std::shared_ptr<Managers::UserManager> users;

    // The controller writes to this same object, so a test reads the progress here without going
    // through a view.
    std::shared_ptr<Core::IntVar> progress = std::make_shared<Core::IntVar>();
    std::shared_ptr<Core::StringVar> debugMessage = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> loadingMessage = std::make_shared<Core::StringVar>();
    std::shared_ptr<LoadingTexts> texts = std::make_shared<LoadingTexts>();
    std::shared_ptr<Dictionary::DictionaryConfig> dictionary =
        std::make_shared<Dictionary::DictionaryConfig>();
    std::shared_ptr<User::UserModel> userModel = std::make_shared<User::UserModel>();
    std::shared_ptr<Core::Events::GameEventArg> errorEvent = std::make_shared<Core::Events::GameEventArg>();
    // One event shared by the user manager and the controller, so a listener added here hears a
    // restart from either.
    std::shared_ptr<Core::Events::GameEvent> restartEvent = std::make_shared<Core::Events::GameEvent>();

    // Off: the builder sets only the configuration service and leaves the others to the locator.
    bool builderSetsServices = true;
    bool failAssetLoader = false;
    bool failCovel = false;
    // Kept in call order with failed attempts included, so the size is the number of attempts.
    std::vector<std::string> assetLoaderUrls;
    std::vector<std::string> loadedCovels;
    std::vector<Error::ErrorEventArgs::ErrorHandle> errors;
    std::vector<std::string> raisedFailures;
    // Filled by the handler for unhandled exceptions and expected to be empty when the test ends.
    // Each entry names the place first and the exception after it.
    std::vector<std::string> escaped;
    Engine::DelegateKey unhandled;
    // The three counters rise when a scene is built, not when a load is requested, so zero means
    // that the scene never came up.
    int bootLoads = 0;
    int loadingLoads = 0;
    int gameLoads = 0;

    // Empty until the loading scene is first built, and pointed at the new objects by each later
    // build. A test that keeps a copy across a restart would hold on to the earlier scene's
    // object.
    Engine::Ref<LoadingController> controller;
    Engine::Ref<Login::LoginController> loginView;
    Engine::Ref<Engine::GameObject> progressView;
    Engine::Ref<Engine::GameObject> debugView;
};

}  // namespace Tovu::Loading::Testing
