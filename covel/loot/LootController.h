#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/features/FeatureController.h"
#include "covel/interfaces/ICovelService.h"
#include "covel/loot/LootAnimationData.h"
#include "covel/lootpopups/LootPopupData.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/LootResponse.h"
#include "server/models/UserModel.h"
#include "server/records/covel/LootActionResponse.h"

namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::Services {
class IBragService;
class IPopupService;
}  // namespace Tovu::Services
namespace Tovu::Audio {
class ISoundService;
}
namespace Tovu::Analytics::Services {
class AnalyticsDispatcher;
}

namespace Tovu::Covel {

class CovelView;
class LootBottomBarView;
class LootTargetBar;

// The loot screen: the raided player's covel and bar, and the wheel. Each press of the spin button starts the
// wheel and posts "/loot" side by side; the wheel stops on the segment of the reply, the coins are pulled
// (or a defender blocks them), and once no spin is left the summary popup shows the gold won. The run
// resolves with the reply's claimed rewards when the popup closes.
//
// Failures: a lost connection stops the wheel, re-enables the button and goes to the shared error channel
// (the player may press again); a refusal because no loot is pending (an earlier reply was lost after the
// server applied it) refreshes the player and resolves with no rewards; a reply the screen cannot play (no
// result, a segment outside the wheel) and any other failure reject the run with a TovuException. A reply
// without a gold reward is played but has nothing to sum up: the player is refreshed and the run resolves
// with the rewards as they came, without the popup. The screen raises the game's time scale only while the
// coins fly, and puts it back to 1 however the coins end, the screen's destruction included. Main thread
// only.
class LootController
    : public Managers::FeatureController<LootActionResponse, std::vector<Rewards::ClaimedReward>> {
public:
    using ClaimedRewards = std::vector<Rewards::ClaimedReward>;

    static constexpr float kCoinsTimeScale = 1.2f;
    static constexpr float kBlockedFinishDelay = 1.0f;
    static constexpr float kSummaryDelay = 0.5f;
    static constexpr const char* kLootTrigger = "loot";
    static constexpr const char* kLootBlockedTrigger = "loot_blocked";
    static constexpr const char* kDefendTrigger = "enter_defend_down";
    static constexpr const char* kSuperDefenseTween = "super_defense_animation";
    static constexpr const char* kBearBlockSound = "loot_bear_block";
    static constexpr const char* kPullCoinsSound = "loot_pull_coins_animation";
    static constexpr const char* kSuperLootType = "superLoot";
    static constexpr const char* kGold = "gold";
    static constexpr const char* kCovelViewMissing = "Can't load covel view in current bundle ";
    static constexpr const char* kNoRewards = "Loot response: No rewards returned in response";
    static constexpr const char* kNoGold = "No gold reward returned in response";
    // The server's refusal when no loot is pending.
    static constexpr int kNoPendingLoot = 4103;

    // The summary popups, first that applies: blocked, super, perfect, regular.
    enum class SummaryPopup { Block, Super, Perfect, Regular };
    static SummaryPopup ChooseSummaryPopup(const LootPopupData& data);

    // ---- Set by the screen's builder.
    Engine::Ref<LootTargetBar> lootTargetBar;
    Engine::Ref<LootBottomBarView> lootBottomBarView;
    Engine::Ref<Engine::Button> spinButton;
    Engine::Ref<Engine::Transform> covelContainer;
    // The screen's animator: the coins and the character.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> defenderHolder;
    // The TemplateRegistry path of the defender shown on a blocked loot.
    std::string defenderTemplate;
    Engine::Ref<Engine::GameObject> tutorialHandActivator;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<LootAnimationData> animationData = std::make_shared<LootAnimationData>();
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    // Raised by the summary popup's brag button; heard while the screen lives.
    std::shared_ptr<Core::Events::GameEvent> bragEvent;
    // Read from the service locator when the screen wakes if left unset; none: that call is skipped.
    std::shared_ptr<Services::ICovelService> covelService;
    std::shared_ptr<Services::IPopupService> popupService;
    std::shared_ptr<Audio::ISoundService> soundService;
    std::shared_ptr<Services::IBragService> bragService;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> analytics;

    // ---- Run-time state.
    Engine::Ref<CovelView> covelView;
    Engine::Ref<Engine::Animator> defenderAnimator;
    std::string targetName;
    std::string lootType;
    std::optional<Services::API::Response::LootResponse> currentLootResponse;
    bool isAnimatingStory = false;

    void Dispose() override {}
    void Activate() override;
    virtual void OnSpinButtonClicked();
    // Pulls the coins at the raised time scale; resolves when the animation's time has passed.
    virtual Engine::Promise<> ShowCoinsAnimation(bool blocked);
    // Hides the bars and opens the summary popup; resolves when it closes.
    virtual Engine::Promise<> ShowSummaryPopup(const LootPopupData& data);

    void HandleBragRequested();
    // The coins of the pull have reached the loot sum.
    void OnCoinsReachedTarget();
    // The replay of a raid on the story screen: the wheel and the coins, with the defender when blocked.
    void AnimateLootStory(bool blocked);

    // The screen has already received a reply (of an earlier spin) and the spins it left.
    int SpinsLeft() const;
    // The time scale was raised by this screen and not put back yet.
    bool timeScaleRaised() const { return timeScaleRaised_; }

protected:
    void Load() override;
    void Awake() override;
    void OnDestroy() override;

    // The spin shared by every screen: analytics, the button, the wheel and the request.
    void Spin();
    // A spin failed on a lost connection and the player may press again.
    virtual void OnSpinRecovered() {}
    // Sets the trigger and waits `seconds` of game time at `timeScale`.
    Engine::Promise<> PlayCoins(float timeScale, const char* trigger, float seconds);
    void SetSpinInteractable(bool on);
    void ShowBottomBar(bool on);
    void Fail(const std::exception_ptr& failure);

private:
    void ShowCovelView(const std::shared_ptr<ICovelViewTemplate>& view);
    void OnReply(const Services::API::Response::LootResponse& reply);
    void OnLoot(const Services::API::Response::LootResponse& reply);
    void HandleResponse(const Services::API::Response::LootResponse& reply);
    Engine::Promise<> FinishLoot(const Services::API::Response::LootResponse& reply);
    void HandleSpinFailure(const std::exception_ptr& failure);
    void LeaveWithoutSummary(const std::string& why, const ClaimedRewards& rewards);
    void ShowSuperDefense();
    void UpdateLootSum();
    void RestoreTimeScale();
    void Cleanup();
    void PlaySound(const char* id);
    void StopSound(const char* id);

    bool timeScaleRaised_ = false;
    bool defenderShown_ = false;
    Engine::DelegateKey bragKey_;
};

}  // namespace Tovu::Covel
