#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/features/FeatureController.h"
#include "core/popups/PopupType.h"
#include "covel/interfaces/AttackData.h"
#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "server/data/BuildingData.h"
#include "server/data/ClaimedReward.h"
#include "server/data/ExternalUserData.h"
#include "server/data/Target.h"

namespace Tovu::Services {
class ICovelService;
class IPopupService;
class IBragService;
}  // namespace Tovu::Services
namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::Services::API::Response {
struct AttackResponse;
}
namespace Tovu::User {
class UserModel;
class FriendsData;
}  // namespace Tovu::User
namespace Tovu::Analytics::Services {
class AnalyticsDispatcher;
}

namespace Tovu::Covel {

struct AttackActionResponse;
class AttackerImageViewLayout;
class AttackingLayout;
class AttackTargeting;
class AttackTopBar;
class BuildItemView;
class CovelView;
class SuperAttackPet;

// The attack screen: another player's covel with a target button over each building that can be hit. The
// player may first swap the target (a friend, someone from the revenge list, or back to the spin's own
// target), then taps a building; the server decides the outcome, the attacking layout plays the bombing, a
// summary popup shows the gold, and the run resolves with the rewards the server granted.
//
// States: TargetSelection (after Activate and after every target change), Friends / Revenge (a list was
// opened; the views stay those of target selection), Attack ("/attack" has been sent: the buttons are gone
// before any reply), Won (the last bomb has landed). A failed attack swaps back to the state it was sent
// from. A lost connection is handed to the error channel and the player may try again; any other failure,
// and any record that lacks what the screen needs, ends the run with a TovuException naming it. Main thread
// only.
class AttackController : public Managers::FeatureController<AttackData, std::vector<Rewards::ClaimedReward>> {
public:
    enum class State : std::int32_t { TargetSelection = 0, Attack = 1, Won = 2, Friends = 3, Revenge = 4 };

    static constexpr const char* kRandomTargetId = "RANDOM";
    static constexpr const char* kSuperAttackType = "superAttack";
    // The server's refusal of an attack that is no longer pending: an earlier request was applied.
    static constexpr int kNoPendingAttackCode = 4103;
    // The type names of the social popups the friends button opens (the popup table maps them to templates).
    // The offer takes the Facebook sign-in flag and answers whether to connect (a PromisePopup<bool, bool>);
    // the invite ladder is a plain PromisePopup<>.
    static constexpr const char* kFriendsOfferPopupType = "Tovu.Social.FBAttackFriendsOfferPopup";
    static constexpr const char* kFriendRewardsPopupType = "Tovu.Social.FriendRewardsPopup";

    // ---- Set with the template.
    Engine::Ref<Engine::Transform> covelHolder;
    Engine::Ref<AttackTopBar> topBar;
    Engine::Ref<AttackTargeting> targetingLayout;
    Engine::Ref<AttackingLayout> attackingLayout;
    Engine::Ref<AttackerImageViewLayout> attackerLayout;
    // The attacker's pet beside the cannon; fired and shown only in a super attack. May be null.
    Engine::Ref<SuperAttackPet> superAttackPet;
    // The TemplateRegistry path of the attacker's portrait put on the hit building after a super attack.
    std::string profileImageTemplate;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<User::UserModel> userModel;
    // Null: the player model's friends.
    std::shared_ptr<User::FriendsData> friendData;
    std::shared_ptr<Services::ICovelService> covelService;
    std::shared_ptr<Services::IPopupService> popupService;
    std::shared_ptr<Services::IBragService> bragService;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> analytics;
    // Loading indicator (raised with the screen object's name) and errors (an Error::ErrorEventArgs).
    std::shared_ptr<Core::Events::GameEventArg> startLoadingEvent;
    std::shared_ptr<Core::Events::GameEventArg> endLoadingEvent;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    // Raised as the attack starts and when the screen's object is switched off; null: not raised.
    std::shared_ptr<Core::Events::GameEvent> fireEvent;
    std::shared_ptr<Core::Events::GameEvent> exitAttackEvent;
    float endAttackDelay = 0.9f;
    float endSuperAttackDelay = 1.5f;
    // Facebook: signed in, the token grants the friends list, and the connect flow (true: connected).
    // Unset: not signed in, no permission, a connect that yields false.
    std::function<bool()> isFacebookLoggedIn;
    std::function<bool()> hasUserFriendsPermission;
    std::function<Engine::Promise<bool>()> connectWithFacebook;
    // The pack id loaded as the current covel's, and the load of another covel's buildings pack as current
    // (falling back to the second id when it fails). Unset: the covel assets service's.
    std::function<std::string()> currentCovelBundleId;
    std::function<Engine::Promise<>(const std::string& bundleId, const std::string& fallbackBundleId)>
        loadCovelBuildings;

    // ---- Run-time state.
    Engine::Ref<CovelView> covelView;
    State previousState = State::TargetSelection;
    State state = State::TargetSelection;
    // The rewards of the attack reply: the run's result.
    std::vector<Rewards::ClaimedReward> reward;
    Engine::Ref<BuildItemView> targetItem;
    std::string targetBuildingId;
    // The shown target's display name as received, and its uid (none before the first load).
    std::string targetName;
    std::optional<std::string> lastTargetId;

    // The spin's attack is a super attack.
    bool IsSuper() const;
    // The player may still choose a target (and change it): the run is on and no attack has been sent.
    bool IsChoosing() const;
    // The spin's action as the attack record (revenge list and random row); null for another record.
    const AttackActionResponse* Action() const;

    void Activate() override;

    // The target button of the building of that type was pressed.
    void HandleAttackTarget(const std::string& tag);
    void HandleFriendsClick();
    void HandleRevengeClick();
    // The summary's brag button.
    void HandleBragRequested();
    // Shows another target: "RANDOM" goes back to the spin's own target without a server call.
    void ChangeAttack(const std::string& selectedId);
    void ChangeState(State newState);

    // The type name of the summary popup for an outcome.
    static UI::PopupType SummaryPopupType(bool isBlocked, const std::string& blockType, bool isSuper);

protected:
    void Load() override;
    void Awake() override;
    void OnDisable() override;

private:
    void UpdateViews();
    Engine::Promise<> LoadCovelView(const std::vector<Data::BuildingData>& buildings,
                                    Engine::Transform* parent);
    void SetInitialState(const Services::API::Response::Target& target);
    void Attack();
    Engine::Promise<> OnSuccessfulAttack(const Services::API::Response::AttackResponse& response);
    Engine::Promise<> HandleWin(const Services::API::Response::AttackResponse& response);
    Engine::Promise<> ShowSummeryPopup(const Services::API::Response::AttackResponse& response);
    Engine::Promise<> FinishWithoutRewards(const std::string& why);
    void HandleAttackFailure(const std::exception_ptr& failure);
    void HandleApiError(const std::exception_ptr& failure);
    void ShowFriendsPopup();
    void ShowFriendSelectionPopup();
    void ShowRevengePopup();
    void HandleListChoice(const std::optional<std::string>& uid);
    void HandleChangeAttackResponse(const Services::API::Response::Target& target);
    void HandleAttackChange(const Services::API::Response::Target& target);
    void ShowNoTargetsPopup();
    void ShowTargetProtectedPopup();
    // Opens the friends or revenge list again; nothing for another state.
    void ReopenList(State list);
    void Fail(const std::exception_ptr& failure);
    void Fail(const std::string& message);
    void ResolveRun(std::vector<Rewards::ClaimedReward> rewards);
    void RaiseLoading(const std::shared_ptr<Core::Events::GameEventArg>& channel);
    std::string CurrentBundleId() const;

    // Settles when the first covel view of the run is shown (or cannot be).
    Engine::Promise<> viewLoaded_ = Engine::Promise<>::Rejected(
        Engine::InvalidOperationException("The attack screen was activated before it was loaded"));
    const std::vector<User::ExternalUserData>& Friends() const;
};

}  // namespace Tovu::Covel
