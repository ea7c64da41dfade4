#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/IntVar.h"
#include "engine/async/Routine.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/SpinResponseData.h"
#include "server/messages/SpinResult.h"

namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::User {
class UserModel;
}
namespace Tovu::UI {
class UIAnimatedItem;
}
namespace Tovu::Covel {
class IPetsView;
}
namespace Tovu::Challenges {
class ISlotChallengeController;
}

namespace Tovu::Slot {

class SlotView;

// Runs one spin of the three-reel machine from the request to its end. The server decides every outcome:
// the bet leaves the local spin balance at once, "/spin" is posted, the reels stop on the server's symbols,
// the result type picks the win text and effects (or hands over to the attack or loot feature), the counters
// are notified in the collect step (the state manager stored their values silently), the challenge step
// runs, and the spin ends, opens the out-of-spins offers or spins again under auto-spin.
//
// The guard against overlapping work is `isSpinning` with the shared pending-actions counter: the slot
// raises the counter once per spin or per whole auto-spin run and lowers it once at its end. Main thread
// only; the steps are routines on this object.
class SlotController : public Engine::Behaviour {
public:
    static constexpr const char* kFullTypeName = "Tovu.Slot.SlotController";

    // The pet meters (a component implementing Covel::IPetsView); none: the meters' steps are skipped.
    Engine::Ref<Engine::Behaviour> petsView;
    Engine::Ref<SlotView> slotView;
    Engine::Ref<UI::UIAnimatedItem> darkMask;
    // The challenge step (a component implementing Challenges::ISlotChallengeController); none: the finish
    // only hides the dark mask.
    Engine::Ref<Engine::Behaviour> slotChallengeController;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<Core::Events::GameEventArg> attackEvent;
    std::shared_ptr<Core::Events::GameEventArg> lootEvent;
    std::shared_ptr<Core::Events::GameEvent> userDataUpdated;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::CounterVar> pendingActionsCount;
    std::shared_ptr<Core::IntVar> betMultiplier;
    std::shared_ptr<Core::BoolVar> autoSpin;
    std::shared_ptr<Core::BoolVar> isSpinning;
    std::shared_ptr<Core::IntVar> visibleShields;
    float outOfSpinsPopupDelay = 1.5f;

    // Raised with the result type once the reels have stopped on a reply ("gold", "none", ...), and with
    // "error" after a failed spin has finished: for whoever follows the machine from outside (the trace).
    Engine::Event<const std::string&> SpinSettled;

    // The binding of the request-spin channel: starts a spin when allowed.
    void RequestSpin();
    // Builds the reel strips; with a result every reel shows its symbol of it, otherwise a random one.
    void Init(const std::optional<SpinResult>& spinStartingResult);
    // The attack or loot feature this spin opened has finished: collect and finish the spin.
    void HandleActionReward(const std::vector<Rewards::ClaimedReward>& rewards);
    // That feature failed: hide the mask and finish the spin.
    void Resume();
    // Shows (true) or hides (false) the dark mask.
    void ToggleMask(bool toggle);

    Engine::Transform* AnimationParent() const;
    bool SpinningOrAutoSpin() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowOutOfSpins();
    void ToggleSpinningFlag(bool toggle, bool isAutoSpin);
    void Spin();
    Engine::Routine SpinEndedRoutine(Response::SpinResponseData reply);
    Engine::Routine HandleAttackResult(Response::SpinResponseData reply);
    Engine::Routine HandleLootResult(Response::SpinResponseData reply);
    Engine::Routine HandleDefenseResult(std::vector<Rewards::ClaimedReward> claimedRewards);
    Engine::Routine CollectRewards();
    Engine::Routine FinishSpin();
    Engine::Routine AfterAction();
    Engine::Routine OnError(std::exception_ptr failure);

    Covel::IPetsView* Pets() const;
    Challenges::ISlotChallengeController* ChallengeStep() const;
    int Balance() const;

    Engine::Subscription maskSubscription_;
};

}  // namespace Tovu::Slot
