/*
 * Drives the loading scene from the first start to the handover to the game scene. Start()
 * branches on the static state: a first start brings up services, tries the stored sign-in and
 * fetches the remote configuration, while a restart repeats the sign-in and rejoins at
 * PostInitialize(). From there a signed-in player goes straight to OnLoginSuccess() and others
 * reach it through the login view; it caches bundles, loads the game scene additively and unloads
 * this one. Long chains carry a Ref and a copy of sequence_, so a destroyed or restarted
 * controller stops at the next check.
 */
#include "flow/loading/LoadingController.h"

#include "flow/loading/BootstrapHook.h"

#include <algorithm>
#include <any>
#include <vector>

#include "core/events/ErrorEventArgs.h"
#include "core/images/ImageExtensions.h"
#include "core/logger/TovuLogger.h"
#include "core/services/IInitializable.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "engine/net/ImageCache.h"
#include "engine/scene/SceneManager.h"
#include "server/analytics/TechSteps.h"
#include "server/api/ApiExceptions.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"
#include "server/auth/FacebookLoginCancelledException.h"
#include "server/auth/FacebookUtils.h"
#include "server/config/RemoteConfigKeys.h"
#include "server/data/GuestAvatarsConfig.h"

namespace Tovu::Loading {

using Core::Logger::TovuLogger;
using Engine::Promise;
using Error::ErrorEventArgs;
using Services::ServiceLocator;

// Static, so it outlives the single controller: after a reload of the loading scene, the new
// controller's Start() reads what the former one left here.
LoadingController::State LoadingController::state = LoadingController::State::Init;

namespace {

// Runs `start` and turns a failure thrown while starting into a rejected promise, so every step of the chain
// fails the same way.
template <class F>
Promise<> Started(F&& start) {
    try {
        return start();
    } catch (...) {
        return Promise<>::Rejected(std::current_exception());
    }
}

// The service a step cannot do without. Unset (neither the builder nor the locator had one): the step fails
// with a failure that names it, and that step's error path reports it.
template <class T>
T& Needed(const std::shared_ptr<T>& service, const char* what) {
    if (!service) {
        // This call has to throw, since the dereference below relies on a service being there.
        ServiceLocator::ThrowNotRegistered(what);
    }
    return *service;
}

// The locator's service for a field the builder left unset. A service of another type filed under the same
// name is logged and leaves the field unset, so only the step that needs it fails.
template <class T>
void TakeFromLocatorIfUnset(std::shared_ptr<T>& field) {
    // A service supplied by the builder wins, and the locator is not asked.
    if (field) {
        return;
    }
    try {
        field = ServiceLocator::TryGetS<T>();
    } catch (...) {
        TovuLogger::Error(std::current_exception());
    }
}

// The rejection that ends an abandoned chain. The closing handlers notice the same abandonment and
// log the chain as given up, without raising the error event.
std::exception_ptr Abandoned() {
    return std::make_exception_ptr(
        Engine::OperationCanceledException("The loading sequence was given up before this step"));
}

}  // namespace

// ---- Lifecycle.

void LoadingController::Awake() {
    if (!BootstrapHook::Initialized()) {
        // Opened without the first scene: start the process over from there. This controller takes no part.
        Engine::SceneManager::Instance().LoadScene(PreloaderBuildIndex, Engine::LoadSceneMode::Single);
        return;
    }
    // Set only past the check above. Start() does nothing without it, so a controller that merely
    // sends the process back to the first scene leaves the shared state alone.
    bootstrapped_ = true;
    TakeUnsetServicesFromLocator();
    if (loadingTexts) {
        loadingTexts->Init();
    }
    if (loginController) {
        // The event sources are handed this controller, so the subscriptions are kept together and
        // cleared in OnDestroy().
        subscriptions_.Add(loginController->LoginStarted, this, &LoadingController::OnLoginStarted);
        subscriptions_.Add(loginController->LoginCancelled, this, &LoadingController::OnLoginCancelled);
        subscriptions_.Add(loginController->LoginSuccess, this, &LoadingController::OnLoginSuccess);
        subscriptions_.Add(loginController->LoginError, this, &LoadingController::OnLoginError);
    }
    if (restartEvent) {
        subscriptions_.Add(restartEvent->Subscribe(this, &LoadingController::OnRestartRequested));
    }
}

// A field may still be unset afterwards. Steps that go through Needed() then fail by name, whereas
// OnRestartRequested() just skips a missing user manager or countdown timer service.
void LoadingController::TakeUnsetServicesFromLocator() {
    TakeFromLocatorIfUnset(configService);
    TakeFromLocatorIfUnset(referrerService);
    TakeFromLocatorIfUnset(userManager);
    TakeFromLocatorIfUnset(reelsAnticipationService);
    TakeFromLocatorIfUnset(collectiblesService);
    TakeFromLocatorIfUnset(covelService);
    TakeFromLocatorIfUnset(salesService);
    TakeFromLocatorIfUnset(challengesService);
    TakeFromLocatorIfUnset(rewardsService);
    TakeFromLocatorIfUnset(countdownTimerService);
}

void LoadingController::OnDestroy() {
    // Later steps of a running chain find this controller gone and stop.
    ++sequence_;
    subscriptions_.Clear();
}

void LoadingController::Start() {
    if (!bootstrapped_) {
        return;
    }
    switch (state) {
        case State::Init:
            // State leaves Init before the work begins, so another controller started meanwhile
            // lands in the Loading case and begins no second chain.
            state = State::Loading;
            Initialize();
            break;
        case State::InGame:
            // InGame is what FinishedLoading() leaves behind. Coming back from there, the login
            // view appears straight away, with no service start-up and no sign-in attempt.
            state = State::Loading;
            LoadLoginView();
            break;
        case State::Restart:
            state = State::Loading;
            Restart();
            break;
        case State::Loading:
            break;
    }
}

// ---- First start.

void LoadingController::Initialize() {
    SendStep("Initialize");
    SetStepText("Initialize Services");
    SetNextLoadingText();
    SetProgress(0);
    ShowLoadingView();
    if (userPrefsConfig) {
        userPrefsConfig->Load();
    }
    TovuLogger::Breadcrumb(std::string(), std::string(kFullTypeName), std::string("Initialize"));

    Engine::Ref<LoadingController> self(this);
    const int sequence = sequence_;
    // The order of the links matters. The first catch absorbs a failure of the services or of the
    // sign-in, so PostInitialize() runs even then, and a missing configuration service surfaces
    // again in LoadConfigs(), where a retry can be offered. An abandoned run is rethrown there
    // instead, skips PostInitialize() and ends in the last catch.
    InitializeServices()
        .Then([self, sequence]() -> Promise<> {
            if (!self || self->IsAbandoned(sequence)) {
                return Promise<>::Rejected(Abandoned());
            }
            return self->LoginIfNeeded();
        })
        .Catch([self, sequence](const std::exception_ptr& e) {
            if (!self || self->IsAbandoned(sequence)) {
                std::rethrow_exception(e);
            }
            self->OnLoginIfNeededFailed(e);
        })
        .Then([self, sequence] {
            if (!self || self->IsAbandoned(sequence)) {
                std::rethrow_exception(Abandoned());
            }
            self->PostInitialize();
        })
        .Catch([self, sequence](const std::exception_ptr& e) {
            if (!self || self->IsAbandoned(sequence)) {
                TovuLogger::Log(std::string("Loading sequence given up: ") + Engine::DescribeException(e));
                return;
            }
            // Reached for an exception thrown directly by a handler above, such as
            // PostInitialize() itself. A rejection in the chain which that method starts goes to
            // its own catch instead.
            self->OnError(e);
        })
        .Done();
}

Promise<> LoadingController::InitializeServices() {
    // The image cache writes its diagnostics only in debug builds; it has no switch of its own to set here.
    std::vector<Promise<>> started;
    // The three are started one after another without waiting for each other's promises. Started()
    // turns a missing service into a rejected promise, so the remaining ones are still started.
    started.push_back(
        Started([config = configService] { return Needed(config, "configuration service").Init(); }));
    started.push_back(Started([] { return Services::FacebookUtils::Init(); }));
    started.push_back(
        Started([referrer = referrerService] { return Needed(referrer, "referrer service").Init(); }));
    Engine::Ref<LoadingController> self(this);
    auto all = Promise<>::All(std::move(started));
    all.Progress([self](float) {
        if (self) {
            // Each report adds a fixed 7 and its fraction is ignored: three reports would take the
            // value from 0 to 21.
            self->AddProgress(7);
        }
    });
    return all;
}

Promise<> LoadingController::LoginIfNeeded() {
    SendStep("LoginIfNeeded");
    TovuLogger::Breadcrumb(std::string(), std::string(kFullTypeName), std::string("LoginIfNeeded"));
    // Settled by hand below, because the outcome of the stored sign-in is translated on the way: a
    // cancelled dialog counts as fulfilled. Fulfilment therefore does not mean that someone is
    // signed in, which is why OnConfigStepsDone() asks the user manager.
    Promise<> login;
    SetNextLoadingText();
    SetStepText("Login if needed");

    Engine::Ref<LoadingController> self(this);
    auto resume = Started([users = userManager] { return Needed(users, "user manager").LoginIfNeeded(); });
    resume.Progress([self](float) {
        if (self) {
            self->AddProgress(5);
        }
    });
    resume.Then([login] { login.Resolve(); },
                [login](const std::exception_ptr& e) {
                    // A closed Facebook dialog is the player's choice, not a failure of the stored sign-in.
                    if (Engine::IsException<Services::FacebookLoginCancelledException>(e)) {
                        login.Resolve();
                    } else {
                        login.Reject(e);
                    }
                });
    return login;
}

void LoadingController::OnLoginIfNeededFailed(const std::exception_ptr& failure) {
    SendStep("LoginIfNeeded failed");
    // Returning normally is what lets the chain go on to PostInitialize(), for a
    // ForceUpdateException as for other failures. That one is merely kept out of the error log.
    if (Engine::IsException<Services::API::ForceUpdateException>(failure)) {
        return;
    }
    TovuLogger::Error(failure);
}

// ---- Remote configuration and the asset loader.

void LoadingController::PostInitialize() {
    SendStep("OnInitializeDone");
    TovuLogger::Log("OnInitializeDone");
    SetStepText("Finished Initialize");

    Engine::Ref<LoadingController> self(this);
    const int sequence = sequence_;
    // Shared by the first start and the restart. This method returns while the chain is still
    // running, so the chain has its own closing catch, which offers a retry through
    // OnLoadingFailed().
    LoadConfigs()
        .Then([self, sequence] {
            if (!self || self->IsAbandoned(sequence)) {
                std::rethrow_exception(Abandoned());
            }
            self->OnConfigStepsDone();
        })
        .Catch([self, sequence](const std::exception_ptr& e) {
            if (!self || self->IsAbandoned(sequence)) {
                TovuLogger::Log(std::string("Loading sequence given up: ") + Engine::DescribeException(e));
                return;
            }
            self->OnLoadingFailed(e);
        })
        .Done();
}

Promise<> LoadingController::LoadConfigs() {
    SendStep("LoadConfigs");
    TovuLogger::Log("Fetch configs");
    SetStepText("Fetch remote configs");
    SetNextLoadingText();
    Engine::Ref<LoadingController> self(this);
    const int sequence = sequence_;
    return Started([config = configService] {
               return Needed(config, "configuration service").FetchRemoteConfig();
           })
        .Then([self, sequence]() -> Promise<> {
            if (!self || self->IsAbandoned(sequence)) {
                return Promise<>::Rejected(Abandoned());
            }
            // Set rather than added, so the value stands at 50 here however many progress reports
            // came before.
            self->SetProgress(50);
            return self->PostConfigsProcess();
        });
}

Promise<> LoadingController::PostConfigsProcess() {
    SendStep("PostConfigsProcess");
    // These steps follow the fetch because they work from the fetched configuration. A missing
    // service throws here directly, and the Then() callback that calls this method turns the throw
    // into a rejection.
    Needed(reelsAnticipationService, "reels anticipation service").UpdateFromRemoteConfig();
    const Services::IConfigService& config = Needed(configService, "configuration service");
    StartDownloadingAvatarImages(config);
    SetTextDictionaryFromConfig(config);
    Needed(collectiblesService, "collectibles service").LoadConfigs();
    // Optional, unlike the services fetched through Needed(): without it the step is skipped.
    if (appTrackingTransparencyService) {
        appTrackingTransparencyService->Init(configService);
    }
    const std::string bundlesUrl = config.GetStringValue(std::string(Services::RemoteConfigKeys::BundlesUrl));
    // When set, this function takes the place of the asset loader's own instance. The promise
    // returned either way decides whether OnConfigStepsDone() is reached.
    if (initializeAssetLoader) {
        return initializeAssetLoader(bundlesUrl);
    }
    return Assets::AssetLoader::Instance()->Initialize(false, bundlesUrl);
}

void LoadingController::StartDownloadingAvatarImages(const Services::IConfigService& config) {
    const auto avatars = config.GetValue<User::GuestAvatarsConfig>(User::GuestAvatarsConfig::RemoteConfigKey);
    if (!avatars || avatars->guestAvatarsUrls.empty()) {
        return;
    }
    Engine::ImageCache* cache = Extensions::ImageExtensions::cache();
    if (cache == nullptr) {
        TovuLogger::Warn("No image cache: the guest pictures are not cached ahead of use");
        return;
    }
    for (const auto& url : avatars->guestAvatarsUrls) {
        // Nobody waits: a picture that fails now is fetched again when it is shown. The address stays out of
        // the log line, since a query may carry a token.
        cache->Prefetch(url).Catch([](const std::exception_ptr& e) {
            // A cancelled prefetch passes silently; other failures leave a warning and do not
            // touch the loading chain.
            if (!Engine::IsException<Engine::OperationCanceledException>(e)) {
                TovuLogger::Warn("A guest picture could not be cached");
            }
        });
    }
}

void LoadingController::SetTextDictionaryFromConfig(const Services::IConfigService& config) {
    const std::string json = config.GetStringValue(std::string(Services::RemoteConfigKeys::TextsDictionary));
    // An empty value counts as no remote table and is not parsed, so the texts already held
    // remain.
    if (json.empty() || !dictionaryConfig) {
        return;
    }
    try {
        dictionaryConfig->LoadFromJson(json);
    } catch (...) {
        // A broken remote table must not stop the start: the texts already held (and their stored copy)
        // stay as they were.
        TovuLogger::Error(std::current_exception(), std::string("The remote text dictionary does not read"));
        return;
    }
    // Reached only after a successful load, so a table that failed to read does not overwrite the
    // stored copy.
    dictionaryConfig->SaveToStoredSettings();
}

void LoadingController::OnConfigStepsDone() {
    // All the conditions must hold: a login, a user model and valid data in it. A signed-in user
    // whose data is not valid is still sent to the login view.
    if (Needed(userManager, "user manager").IsLoggedIn() && userModel && userModel->IsDataValid()) {
        OnLoginSuccess();
        return;
    }
    // A LoadingBarView eases towards this value over several frames, and the second before the
    // login view leaves it time to fill.
    SetProgress(100);
    StartRoutine(ShowLoginViewAfterRealSecond());
}

Engine::Routine LoadingController::ShowLoginViewAfterRealSecond() {
    // Real time: a paused or slowed game clock must not hold the login view back.
    co_await Engine::WaitForSecondsRealtime(1.0f);
    LoadLoginView();
}

void LoadingController::OnLoadingFailed(const std::exception_ptr& failure) {
    TovuLogger::Error(failure);
    // The error popup then offers a retry, which comes back on the restart channel.
    if (errorEvent) {
        // The Restart handle sets this apart from OnError(), which passes None and so asks for no
        // retry.
        errorEvent->Raise(std::any(ErrorEventArgs(failure, ErrorEventArgs::ErrorHandle::Restart)));
    } else {
        TovuLogger::Error("No error channel: the failed loading cannot offer a retry");
    }
}

// ---- Restart.

void LoadingController::Restart() {
    SetProgress(0);
    ShowLoadingView();
    Engine::Ref<LoadingController> self(this);
    const int sequence = sequence_;
    // Both handlers go to the same Then(), so an exception from OnRestartDone() does not enter the
    // failure handler beside it but moves on to the catch below. The service start-up is not
    // repeated here.
    Started([users = userManager] { return Needed(users, "user manager").LoginIfNeeded(); })
        .Then(
            [self, sequence] {
                if (self && !self->IsAbandoned(sequence)) {
                    self->OnRestartDone();
                }
            },
            [self, sequence](const std::exception_ptr& e) {
                if (!self || self->IsAbandoned(sequence)) {
                    return;
                }
                // Any failed sign-in brings up the login view. A cancelled Facebook dialog ends
                // there, while other failures also raise the error event.
                self->LoadLoginView();
                if (!Engine::IsException<Services::FacebookLoginCancelledException>(e)) {
                    self->OnError(e);
                }
            })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->OnError(e);
            }
        })
        .Done();
}

void LoadingController::OnRestartDone() {
    SendStep("OnRestartDone");
    TovuLogger::Log("OnRestartDone");
    SetStepText("Finished Restarting");
    PostInitialize();
}

void LoadingController::OnRestartRequested() {
    // Once the game scene has taken over, its flow manager answers the restart channel.
    if (state != State::Loading) {
        return;
    }
    // Advanced before anything is torn down, so callbacks that run during the calls below already
    // find their chain abandoned.
    ++sequence_;
    if (userManager) {
        userManager->Restart();
    }
    if (countdownTimerService) {
        countdownTimerService->CancelAll();
    }
    // Must be set before the reload, because the new controller's Start() reads it to choose the
    // restart branch.
    state = State::Restart;
    // A game-scene load held back for activation would hold back every later scene request, the reload
    // below included: let it finish, and the single-mode reload then unloads that scene again.
    if (gameSceneLoad_ && !gameSceneLoad_->isDone()) {
        gameSceneLoad_->set_allowSceneActivation(true);
    }
    gameSceneLoad_.reset();
    Engine::SceneManager::Instance().LoadScene(LoadingSceneBuildIndex, Engine::LoadSceneMode::Single);
}

// ---- Views.

void LoadingController::ShowLoadingView() {
    // Showing and hiding the loading view both switch the debug view off.
    if (debugProgressView) {
        debugProgressView->SetActive(false);
    }
    if (progressView) {
        progressView->SetActive(true);
    }
}

void LoadingController::HideLoadingView() {
    if (debugProgressView) {
        debugProgressView->SetActive(false);
    }
    if (progressView) {
        progressView->SetActive(false);
    }
}

// The common fallback: a cancelled or failed login, a failed restart sign-in and a failed bundle
// or scene load all come back here.
void LoadingController::LoadLoginView() {
    HideLoadingView();
    if (loginController) {
        loginController->Show();
    } else {
        TovuLogger::Error("No login view in the loading scene");
    }
}

void LoadingController::OnError(const std::exception_ptr& failure) {
    // The failure goes either to the event or, without one, to the log, but not to both.
    if (errorEvent) {
        errorEvent->Raise(std::any(ErrorEventArgs(failure, ErrorEventArgs::ErrorHandle::None)));
    } else {
        TovuLogger::Error(failure);
    }
}

// ---- Login view events.

void LoadingController::OnLoginStarted() {
    ShowLoadingView();
    // An absolute value, so progress falls back to 15 even from the 100 set before the login view.
    // A LoadingBarView bound to it drops to 0.15 in one frame unless emptying is allowed.
    SetProgress(15);
    SetStepText("Login Started");
    if (loginController) {
        // The login view's object stays inactive while the sign-in runs; LoadLoginView() calls
        // Show() when the view is needed again.
        loginController->gameObject()->SetActive(false);
    }
}

void LoadingController::OnLoginCancelled() {
    LoadLoginView();
}

void LoadingController::OnLoginError(std::exception_ptr failure) {
    LoadLoginView();
    OnError(failure);
}

// ---- After sign-in.

void LoadingController::OnLoginSuccess() {
    Engine::Ref<LoadingController> self(this);
    const int sequence = sequence_;
    // One handler for two kinds of failure: a rejection from the chain, and an exception thrown
    // before the chain exists, for instance by a missing rewards or covel service.
    auto fail = [self, sequence](const std::exception_ptr& e) {
        if (!self || self->IsAbandoned(sequence)) {
            TovuLogger::Log(std::string("Loading sequence given up: ") + Engine::DescribeException(e));
            return;
        }
        self->HandleBundlesLoadError(e);
    };
    try {
        SendStep("OnLoginSuccess");
        if (storeManager) {
            // The chain does not wait for the store: a rejected Init() is logged and loading goes
            // on.
            storeManager->Init().Catch([](const std::exception_ptr& e) { TovuLogger::Error(e); });
        }
        InitRewardsService();
        SetStepText("Login Success");
        // The game scene is requested only after the challenge and covel bundles have settled.
        // Their load failures are logged further down and do not stop the chain, whereas a failed
        // scene load ends in fail.
        LoadCurrentCovelBundles()
            .Then([self, sequence]() -> Promise<> {
                if (!self || self->IsAbandoned(sequence)) {
                    return Promise<>::Rejected(Abandoned());
                }
                return self->LoadGameScene();
            })
            .Then([self, sequence] {
                if (!self || self->IsAbandoned(sequence)) {
                    std::rethrow_exception(Abandoned());
                }
                self->FinishedLoading();
            })
            .Catch(fail)
            .Done();
    } catch (...) {
        fail(std::current_exception());
    }
}

void LoadingController::InitRewardsService() {
    auto& rewards = Needed(rewardsService, "rewards service");
    // The rewards interface is not assumed to offer Init(), hence the cast: a service that is not
    // IInitializable is used as it is.
    if (auto* initializable = dynamic_cast<Core::ServiceLocator::IInitializable*>(&rewards)) {
        initializable->Init();
    }
}

Promise<> LoadingController::LoadCurrentCovelBundles() {
    // Read once and copied into the callback, so the covel loaded later is the one chosen here,
    // even if the current one changes while the challenge bundles are being cached.
    const std::string covelId = Needed(covelService, "covel service").CurrentCovelBundleId();
    SetStepText("Load " + covelId + " Bundles");
    // Sale and collectibles caching runs alongside and is not awaited. Only the challenge bundles
    // hold the covel load back, and their failure is absorbed before it reaches the Then() below.
    CacheSaleBundles();
    CacheCollectiblesBundles();
    Engine::Ref<LoadingController> self(this);
    return CacheChallengeBundles().Then([self, covelId]() -> Promise<> {
        if (!self) {
            return Promise<>::Rejected(Abandoned());
        }
        return self->LoadCovel(covelId);
    });
}

void LoadingController::CacheSaleBundles() {
    try {
        // Held weakly, so a pending download does not keep the service alive; once it is gone,
        // lock() yields null and the registration is skipped.
        std::weak_ptr<Services::ISalesService> weak = salesService;
        // A failed download is logged first, then Finally() registers for model updates whether or
        // not the download worked, and the last catch covers a throw from that registration. The
        // surrounding try handles a missing service, so it does not end the loading.
        Needed(salesService, "sales service")
            .CacheSaleBundles()
            .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e); })
            .Finally([weak] {
                if (auto s = weak.lock()) {
                    s->RegisterToModelUpdates();
                }
            })
            .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e); });
    } catch (...) {
        TovuLogger::Error(std::current_exception());
    }
}

void LoadingController::CacheCollectiblesBundles() {
    // Two ways to fail share one message: the try block covers a missing service or a throw at the
    // start, the promise's catch a later rejection. Loading goes on in both cases.
    try {
        Needed(collectiblesService, "collectibles service")
            .CacheBundles()
            .Catch([](const std::exception_ptr& e) {
                TovuLogger::Error(e, std::string("Can't cache collectibles bundles"));
            });
    } catch (...) {
        TovuLogger::Error(std::current_exception(), std::string("Can't cache collectibles bundles"));
    }
}

Promise<> LoadingController::CacheChallengeBundles() {
    // Started() folds a missing service into the same catch, so the returned promise is fulfilled
    // once the attempt is over, successful or not.
    return Started(
               [challenges = challengesService] { return Needed(challenges, "challenges service").Init(); })
        .Catch([](const std::exception_ptr& e) {
            TovuLogger::Error(e, std::string("Can't cache challenge bundles"));
        });
}

Promise<> LoadingController::LoadCovel(const std::string& covelBundleId) {
    auto loader = loadCovel;
    // A loadCovel function, when set, replaces the assets service. Since the catch logs and
    // returns, the promise is fulfilled even after a failed load and the game scene is still
    // requested.
    return Started([loader, covelBundleId] {
               if (loader) {
                   return loader(covelBundleId);
               }
               return Assets::CovelAssetsService::LoadCovel(covelBundleId, true);
           })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e); });
}

Promise<> LoadingController::LoadGameScene() {
    Promise<> loaded;
    TovuLogger::Log("Loading game scene");
    SetStepText("Load Game Scene");
    // Additive, so this scene and the routine started below live on while the game scene loads. A
    // single-mode load would replace them; here FinishedLoading() unloads this scene afterwards.
    auto load =
        Engine::SceneManager::Instance().LoadSceneAsync(GameSceneName, Engine::LoadSceneMode::Additive);
    // Held back until GameSceneLoading() releases it, so in a normal run the returned promise is
    // not fulfilled before the bar is full.
    load->set_allowSceneActivation(false);
    // Kept so that OnRestartRequested() can release a load that is still held back.
    gameSceneLoad_ = load;
    load->OnCompleted([loaded](Engine::AsyncOperation& operation) {
        if (!loaded.IsPending()) {
            return;
        }
        if (operation.failed()) {
            loaded.Reject(Engine::InvalidOperationException(operation.error()));
        } else {
            loaded.Resolve();
        }
    });
    StartRoutine(GameSceneLoading(load));
    return loaded;
}

Engine::Routine LoadingController::GameSceneLoading(std::shared_ptr<Engine::AsyncOperation> load) {
    while (true) {
        const int loadPercent = static_cast<int>(load->progress() * 100.0f);
        // Takes the larger value, so a load that begins near 0 does not pull the bar back. At 50,
        // a load progress of 0.3 keeps 50, while 0.65 moves it to 65.
        SetProgress(std::max(Progress(), loadPercent));
        // Leaves before completion, because activation is released only further down: waiting here
        // for a finished load would mean waiting for this routine itself.
        if (load->progress() > 0.8f) {
            break;
        }
        co_await Engine::NextFrame();
    }
    SetProgress(100);
    co_await Engine::WaitForSeconds(2.0f);
    // Only after this can the load complete and settle the promise that LoadGameScene() returned.
    load->set_allowSceneActivation(true);
}

void LoadingController::FinishedLoading() {
    SendStep("FinishedLoading");
    // From here on OnRestartRequested() returns early, and a later controller's Start() goes
    // straight to the login view.
    state = State::InGame;
    gameSceneLoad_.reset();
    (void)Engine::SceneManager::Instance().UnloadSceneAsync(LoadingSceneName);
}

void LoadingController::HandleBundlesLoadError(const std::exception_ptr& failure) {
    SendStep("Game scene bundles failed to load");
    OnError(failure);
    // Stops a GameSceneLoading() that is still running, so it no longer moves the progress once
    // the login view is up.
    StopAllRoutines();
    LoadLoginView();
}

// ---- Progress and texts.

void LoadingController::UpdateProgress(float value) {
    // The cast cuts the fraction off: 42.9 becomes 42.
    SetProgress(static_cast<int>(value));
}

void LoadingController::SetProgress(int value) {
    // The variable is optional. Without it the value is dropped and Progress() reads 0, so
    // AddProgress() has no effect either.
    if (loadingProgress) {
        loadingProgress->value = value;
    }
}

int LoadingController::Progress() const {
    return loadingProgress ? loadingProgress->value : 0;
}

void LoadingController::AddProgress(int amount) {
    SetProgress(Progress() + amount);
}

void LoadingController::SetStepText(const std::string& text) {
    if (debugProgressMessage) {
        debugProgressMessage->value = text;
    }
}

void LoadingController::SetNextLoadingText() {
    // Both are needed: GetNext() is not called when there is no variable to take its text.
    if (loadingProgressMessage && loadingTexts) {
        loadingProgressMessage->value = loadingTexts->GetNext();
    }
}

void LoadingController::SendStep(const std::string& step) {
    Analytics::TechSteps::Send(kFullTypeName, step);
}

}  // namespace Tovu::Loading
