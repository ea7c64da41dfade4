#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/features/FeatureController.h"
#include "core/variables/CounterVar.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "server/data/BuildData.h"
#include "server/messages/BuildResponse.h"
#include "server/models/UserModel.h"

namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::Services {
class ISalesService;
class IBragService;
}  // namespace Tovu::Services
namespace Tovu::Audio {
class ISoundService;
}
namespace Tovu::Rewards {
class IRewardsService;
}
namespace Tovu::Analytics::Services {
class AnalyticsDispatcher;
}

namespace Tovu::Covel {

class AttackerImageViewLayout;
class BuildingsLayout;
class BuildMenusLayout;
class CovelCompleteController;
class CovelView;
class UpgradeButtonsLayout;

// The build screen: the current covel's view with, over its buildings, either one upgrade button per
// building or one build menu per building (switched by the build-mode button), and the covel-complete view
// once the last building is done. Its result is true when the covel was completed and the player chose to
// move on, false when the screen closed otherwise (it is destroyed).
//
// A build is immediate for the player: the gold is taken and the building animates at once, the request
// leaves 0.2 s later and the building's end animation waits for the reply. Each build raises the shared
// pending-actions counter once (so the flow manager refuses actions that would leave the screen) and lowers
// it exactly once: when its end animation has finished, or when the build failed, whichever part of its
// handling threw. Builds of different buildings may overlap; `activeBuilds` and `activeBuildsCost` keep the
// local gold equal to the server's gold less the builds still in flight. A second press on a building that
// is building is ignored. Main thread only.
class BuildController : public Managers::FeatureController<Data::BuildData, bool> {
public:
    enum class LayoutState { Upgrade = 0, BuildMenu = 1, Completed = 2 };

    static constexpr float kRequestDelay = 0.2f;
    static constexpr const char* kDifferentCovel = "Different active covel from view";
    static constexpr const char* kMenuOpenSound = "covel_click_on_build_menu_open";
    static constexpr const char* kMenuCloseSound = "covel_click_on_build_menu_close";
    static constexpr const char* kBuySound = "covel_click_buy_button_v2";
    static constexpr const char* kXpTarget = "TopBarXp";

    // Raised with a building type when a build of it ends (reply or failure), and when one starts.
    Engine::Event<const std::string&> buildDone{Engine::RaisePolicy::Guarded, "BuildController.buildDone"};
    Engine::Event<const std::string&> buildStarted{Engine::RaisePolicy::Guarded,
                                                   "BuildController.buildStarted"};

    // ---- Set by the screen's builder.
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBar;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::CounterVar> pendingActionsCount;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Services::ICovelService> covelService;
    Engine::Ref<BuildingsLayout> buildLayout;
    Engine::Ref<BuildMenusLayout> buildMenuLayout;
    Engine::Ref<UpgradeButtonsLayout> upgradeLayout;
    Engine::Ref<AttackerImageViewLayout> attackerLayout;
    // The count of affordable upgrades; its parent object is the badge.
    Engine::Ref<Engine::Text> availableUpgradesBadge;
    Engine::Ref<Engine::GameObject> backToSlotsButton;
    Engine::Ref<Engine::Button> buildModeButton;
    std::string covelCompleteViewPath = "CovelCompleteView";
    // Read from the service locator when the screen wakes if left unset; none: that call is skipped.
    std::shared_ptr<Audio::ISoundService> soundService;
    std::shared_ptr<Services::ISalesService> salesService;
    std::shared_ptr<Services::IBragService> bragService;
    std::shared_ptr<Rewards::IRewardsService> rewardsService;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> analytics;

    // ---- Run-time state.
    LayoutState layoutState = LayoutState::Upgrade;
    Engine::Ref<CovelView> covelView;
    // The building types whose build is in flight, and the sum of their costs.
    std::vector<std::string> activeBuilds;
    std::int64_t activeBuildsCost = 0;
    // The covel is complete; the screen's result.
    bool shouldMoveToNextCovel = false;
    // The covel service's active covel index when the covel was initialised.
    int activeCovelIndex = -1;

    void Activate() override;

    // An upgrade button, or a build menu's build or fix button, was pressed.
    void HandleUpgradeCommand(const std::string& type);
    void HandleBuildCommand(const std::string& type);
    // Switches between the upgrade buttons and the build menus.
    void OnToggleBuildButtonClick();
    // The covel-complete view's controls.
    void HandleNextCovelCommand();
    void HandleBragRequested();
    // Marks the covel complete and shows the covel-complete view.
    void MoveToNextCovel();
    // The screen closes without moving on: cleans up and resolves a pending run with false.
    void Close();

    // The covel-complete view once shown; null before.
    CovelCompleteController* covelCompleteView() const { return covelCompleteView_.Get(); }

protected:
    void Load() override;
    void Awake() override;
    void OnDestroy() override;

private:
    struct Build;

    void StartBuild(const std::string& type, bool fromMenu);
    void SendBuild(const std::shared_ptr<Build>& build);
    void HandleReply(const std::shared_ptr<Build>& build);
    void CompleteBuild(const std::shared_ptr<Build>& build);
    void HandleFailure(const std::shared_ptr<Build>& build, const std::exception_ptr& failure);
    void FinishBuild(const std::shared_ptr<Build>& build);
    void ReleasePending(Build& build);

    void ShowCovelView(const std::shared_ptr<ICovelViewTemplate>& view);
    void InitCovel();
    void UpdateLayout();
    void UpdateBadge();
    void BindControls();
    void ShowCovelComplete();
    void OnCovelUpdated(const User::CovelData& covel);
    void Cleanup();
    void PlaySound(const char* id);
    bool IsBuilding(const std::string& type) const;

    Engine::Promise<> viewLoaded_ = Engine::Promise<>::Rejected(
        Engine::InvalidOperationException("The build screen was activated before it was loaded"));
    // The covel was initialised once (covel updates before that are the screen's own load).
    bool initialised_ = false;
    Engine::Subscriptions controls_;
    Engine::Subscriptions models_;
    Engine::Ref<CovelCompleteController> covelCompleteView_;
};

}  // namespace Tovu::Covel
