#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/variables/IntVar.h"
#include "core/variables/StringVar.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "flow/loading/LoadingTexts.h"
#include "flow/login/LoginController.h"
#include "server/config/IConfigService.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/UserModel.h"
#include "server/models/UserPrefsConfig.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/user/UserManager.h"
#include "services/tracking/AppTrackingTransparencyService.h"
#include "slot/anticipation/IReelsAnticipationService.h"
#include "slot/interfaces/IRewardsService.h"
#include "social/interfaces/IChallengesService.h"
#include "social/interfaces/IReferrerService.h"
#include "store/interfaces/ISalesService.h"
#include "store/services/StoreManager.h"

namespace Tovu::Loading {

// Carries the process from its bootstrapped services to a running game scene: initialises the network
// services, resumes the stored sign-in, fetches and applies the remote configuration, shows the login view
// when nobody is signed in, and once someone is, prepares the store and the rewards service, caches the
// asset packs of sales, the album and challenges, loads the current covel, loads "GameScene" additively,
// activates it and unloads the loading scene. Entered again in state Restart it signs in again and repeats
// everything from the remote configuration on. Progress (0 to 100) and a rotating text tell the player how
// far it has come.
//
// A failure of the remote configuration, of applying it or of the asset loader is logged and raised on the
// error channel with the hint Restart, so the error popup offers a retry instead of leaving a frozen bar.
// Until the game scene takes over, this controller answers the restart channel itself (nobody else listens
// while the loading scene runs): it restarts the loading. Main thread only.
class LoadingController : public Engine::Behaviour {
public:
    static constexpr const char* kFullTypeName = "Tovu.Loading.LoadingController";
    static constexpr const char* kClassName = "LoadingController";
    static constexpr const char* GameSceneName = "GameScene";
    static constexpr const char* LoadingSceneName = "LoadingScene";
    static constexpr int PreloaderBuildIndex = 0;
    static constexpr int LoadingSceneBuildIndex = 1;

    enum class State { Init = 0, Loading = 1, InGame = 2, Restart = 3 };

    Engine::Ref<Tracking::AppTrackingTransparencyService> appTrackingTransparencyService;
    std::shared_ptr<Core::IntVar> loadingProgress;
    std::shared_ptr<Core::StringVar> debugProgressMessage;
    std::shared_ptr<Core::StringVar> loadingProgressMessage;
    std::shared_ptr<LoadingTexts> loadingTexts;
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Store::StoreManager> storeManager;
    std::shared_ptr<User::UserPrefsConfig> userPrefsConfig;
    Engine::Ref<Engine::GameObject> progressView;
    Engine::Ref<Engine::GameObject> debugProgressView;
    Engine::Ref<Login::LoginController> loginController;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    // The restart channel, heard while this controller is awake and the loading runs.
    std::shared_ptr<Core::Events::GameEvent> restartEvent;

    // The services the sequence calls. Those the builder leaves unset are taken from the service locator at
    // Awake; one still missing when a step needs it fails that step, as a failure of the service would.
    std::shared_ptr<Services::IConfigService> configService;
    std::shared_ptr<Services::IReferrerService> referrerService;
    std::shared_ptr<Managers::UserManager> userManager;
    std::shared_ptr<Slot::Anticipation::IReelsAnticipationService> reelsAnticipationService;
    std::shared_ptr<Services::ICollectiblesService> collectiblesService;
    std::shared_ptr<Services::ICovelService> covelService;
    std::shared_ptr<Services::ISalesService> salesService;
    std::shared_ptr<Services::IChallengesService> challengesService;
    // Initialised after every successful login, before the game scene loads.
    std::shared_ptr<Rewards::IRewardsService> rewardsService;
    // Only for a restart: without one there are no countdowns to stop.
    std::shared_ptr<Timers::ICountdownTimerService> countdownTimerService;

    // The asset-pack steps, replaceable so that the sequence can be driven without a pack server. Unset:
    // AssetLoader::Instance()->Initialize(false, url) and CovelAssetsService::LoadCovel(id, true).
    std::function<Engine::Promise<>(const std::string& bundlesUrl)> initializeAssetLoader;
    std::function<Engine::Promise<>(const std::string& covelBundleId)> loadCovel;

    // Survives scene changes for the whole process; Init at process start.
    static State state;
    static void ResetStateForTests() { state = State::Init; }

    // Sets the progress to the value truncated to an integer.
    void UpdateProgress(float value);

    // The load of the game scene while it runs (held back until the loading bar has reached 100).
    const std::shared_ptr<Engine::AsyncOperation>& gameSceneLoad() const { return gameSceneLoad_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeUnsetServicesFromLocator();
    void Initialize();
    Engine::Promise<> InitializeServices();
    Engine::Promise<> LoginIfNeeded();
    void OnLoginIfNeededFailed(const std::exception_ptr& failure);
    void PostInitialize();
    Engine::Promise<> LoadConfigs();
    Engine::Promise<> PostConfigsProcess();
    void StartDownloadingAvatarImages(const Services::IConfigService& config);
    void SetTextDictionaryFromConfig(const Services::IConfigService& config);
    void OnConfigStepsDone();
    void OnLoadingFailed(const std::exception_ptr& failure);

    void Restart();
    void OnRestartDone();
    void OnRestartRequested();

    void ShowLoadingView();
    void HideLoadingView();
    void LoadLoginView();
    void OnError(const std::exception_ptr& failure);

    void OnLoginStarted();
    void OnLoginCancelled();
    void OnLoginSuccess();
    void OnLoginError(std::exception_ptr failure);
    void InitRewardsService();

    Engine::Promise<> LoadCurrentCovelBundles();
    void CacheSaleBundles();
    void CacheCollectiblesBundles();
    Engine::Promise<> CacheChallengeBundles();
    Engine::Promise<> LoadCovel(const std::string& covelBundleId);
    Engine::Promise<> LoadGameScene();
    Engine::Routine GameSceneLoading(std::shared_ptr<Engine::AsyncOperation> load);
    Engine::Routine ShowLoginViewAfterRealSecond();
    void FinishedLoading();
    void HandleBundlesLoadError(const std::exception_ptr& failure);

    void SetProgress(int value);
    int Progress() const;
    void AddProgress(int amount);
    void SetStepText(const std::string& text);
    void SetNextLoadingText();
    static void SendStep(const std::string& step);
    // Whether a failure belongs to a sequence that was given up on purpose (a restart took over, or the
    // scene went), so that it is only noted, not shown.
    bool IsAbandoned(int sequence) const { return sequence != sequence_; }

    bool bootstrapped_ = false;
    // The login view's four outcomes and the restart channel, from Awake to OnDestroy.
    Engine::Subscriptions subscriptions_;
    int sequence_ = 0;
    std::shared_ptr<Engine::AsyncOperation> gameSceneLoad_;
};

}  // namespace Tovu::Loading
