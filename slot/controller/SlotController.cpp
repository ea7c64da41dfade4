/*
 * Runs a slot spin from the request to the point where the next one may start. RequestSpin checks
 * the balance and Spin takes the bet and calls the server; the reply goes to SpinEndedRoutine,
 * which stops the reels and branches on the result type, while a failure goes to OnError. Attack
 * and loot end by raising an event and leave the spin open until HandleActionReward or Resume is
 * called; the other results go on to FinishSpin, which ends the spin or starts the next auto spin.
 * isSpinning and pendingActionsCount together block new requests in the meantime.
 */
#include "slot/controller/SlotController.h"

#include <any>
#include <utility>

#include "core/analytics/AnalyticsExtensions.h"
#include "core/events/ErrorEventArgs.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/ui/HighlightCanvas.h"
#include "core/ui/UIAnimatedItem.h"
#include "covel/interfaces/AttackData.h"
#include "covel/interfaces/IPetsView.h"
#include "engine/tween/Tweens.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/api/ApiService.h"
#include "server/data/RewardTypes.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResultType.h"
#include "server/models/UserModel.h"
#include "slot/anticipation/IReelsAnticipationService.h"
#include "slot/effects/AnimateShieldSequence.h"
#include "slot/reels/SlotView.h"
#include "social/interfaces/IChallengesService.h"
#include "social/interfaces/ISlotChallengeController.h"
#include "store/interfaces/ISalesService.h"

namespace Tovu::Slot {

using Core::Logger::TovuLogger;
using Response::SpinResponseData;
using Rewards::ClaimedReward;
using Services::ServiceLocator;

namespace {

// Seconds that FinishSpin waits before it starts the next auto spin.
constexpr float kAutoSpinPause = 0.5f;

// SpinEndedRoutine plays a type outside this list as "none", so a new result type has to be added
// here as well as given a branch.
const char* const kKnownTypes[] = {
    SpinResultType::Attack,    SpinResultType::Loot, SpinResultType::Defense, SpinResultType::None,
    SpinResultType::Challenge, SpinResultType::Gold, SpinResultType::BigGold, SpinResultType::Spins};

bool IsKnownType(const std::string& type) {
    for (const char* known : kKnownTypes) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

// A reply without a reward list gives an empty one, so callers can loop over it without a check.
std::vector<ClaimedReward> RewardsOf(const SpinResponseData& reply) {
    return reply.claimedRewards.value_or(std::vector<ClaimedReward>{});
}

}  // namespace

void SlotController::Awake() {
    if (slotView) {
        // The handler captures this, so the subscription is kept in a member and reset in
        // OnDestroy; otherwise it could call into a destroyed controller.
        maskSubscription_ = slotView->ToggleEffectMask.Subscribe([this](bool toggle) { ToggleMask(toggle); });
    }
}

void SlotController::Start() {
    isSpinning->SetAndNotify(false);
    autoSpin->SetAndNotify(false);
}

void SlotController::OnDisable() {
    UI::HighlightCanvas::RestoreAll(transform());
}

void SlotController::OnDestroy() {
    maskSubscription_.Reset();
}

// Null when the reference is empty or its object does not implement the interface. Callers treat
// that as having no pets and skip the pet animations.
Covel::IPetsView* SlotController::Pets() const {
    return dynamic_cast<Covel::IPetsView*>(petsView.Get());
}

Challenges::ISlotChallengeController* SlotController::ChallengeStep() const {
    return dynamic_cast<Challenges::ISlotChallengeController*>(slotChallengeController.Get());
}

int SlotController::Balance() const {
    return userModel->spinConfig->value.balance;
}

Engine::Transform* SlotController::AnimationParent() const {
    return slotView ? slotView->animationParent() : nullptr;
}

bool SlotController::SpinningOrAutoSpin() const {
    return autoSpin->value || isSpinning->value;
}

void SlotController::RequestSpin() {
    // isSpinning alone is not enough: it is false in the pause between auto spins and while an
    // auto spin that FinishSpin started is running. The pending count stays above zero then and
    // blocks the request.
    if (isSpinning->value || pendingActionsCount->value > 0) {
        TovuLogger::Log("already spinning");
        return;
    }
    // A balance equal to the bet is enough. With a balance of 2 and a bet of 3 the offer opens,
    // and neither flag nor counter has been touched.
    if (Balance() < betMultiplier->value) {
        ShowOutOfSpins();
        return;
    }
    ToggleSpinningFlag(true, false);
    Spin();
}

void SlotController::ShowOutOfSpins() {
    ServiceLocator::Require<Services::ISalesService>("sales service")
        ->ShowOfferPopups(Store::SpecialOfferLocations::OutOfSpins)
        .Done();
}

// The pending count covers a whole auto spin chain, not a single spin. RequestSpin takes it from 0
// to 1; between auto spins the call with isAutoSpin true leaves it at 1, and FinishSpin starts the
// next spin without raising it. The closing call with both arguments false brings it back to 0, so
// each increase needs exactly one such call.
void SlotController::ToggleSpinningFlag(bool toggle, bool isAutoSpin) {
    isSpinning->SetAndNotify(toggle);
    if (toggle) {
        pendingActionsCount->Increase();
    } else if (!isAutoSpin) {
        pendingActionsCount->Decrease();
    }
}

// Does not check the balance itself; both callers, RequestSpin and FinishSpin, do so first. The
// bet is taken from the local model before the server answers, so the counter drops at once: 10
// with a bet of 3 shows 7.
void SlotController::Spin() {
    User::SpinData spins = userModel->spinConfig->value;
    spins.balance -= betMultiplier->value;
    userModel->spinConfig->SetAndNotify(spins);

    Analytics::AnalyticsExtensions::SendAnalyticsEvent(
        Analytics::Events::AnalyticsEventFactory::CreateSpinEvent(autoSpin->value));

    slotView->Spin();

    // The reply can arrive after this object is gone, so the handlers test the Ref before they
    // start a routine on it.
    Engine::Ref<SlotController> self(this);
    apiService->Spin(SpinRequest(betMultiplier->value))
        .Then(
            [self](const SpinResponseData& reply) {
                if (self) {
                    self->StartRoutine(self->SpinEndedRoutine(reply));
                }
            },
            [self](const std::exception_ptr& failure) {
                if (self) {
                    self->StartRoutine(self->OnError(failure));
                }
            })
        .Done();
}

// Takes the reply by value because the routine outlives the callback that passed it in. result
// refers to data reached through reply, so it must not be used once reply has been moved into a
// handler; type is a copy for that reason.
Engine::Routine SlotController::SpinEndedRoutine(SpinResponseData reply) {
    const SpinResult& result = *reply.spinResult;
    auto anticipation =
        ServiceLocator::Require<Anticipation::IReelsAnticipationService>("reel anticipation service")
            ->GetAnticipationDataFromSpinResult(result);

    std::vector<std::shared_ptr<Engine::Texture2D>> extraSymbols;
    auto challenges = ServiceLocator::TryGetS<Services::IChallengesService>();
    // The extra symbol is wanted when either the reply or the challenge service says so. Without
    // an icon the error is logged and the reels stop with their normal symbols.
    if (reply.HasChallengeSymbols() || (challenges && challenges->SpecialSymbolActive())) {
        auto icon = challenges ? challenges->CurrentChallengeReelsIcon() : nullptr;
        if (icon) {
            extraSymbols.push_back(icon);
        } else {
            TovuLogger::Error(
                "No challenge reel symbol defined for spin response, although response claimed that there "
                "are "
                "extra symbols");
        }
    }

    // Waits for the reels to stop before anything below announces the result or moves a counter.
    co_await slotView->StartRoutine(slotView->StopSpin(*result.reels, anticipation, std::move(extraSymbols)));

    std::string type = result.type;
    // An empty type is logged, announced as "none", matches no branch below and goes straight to
    // FinishSpin.
    if (type.empty()) {
        TovuLogger::Error("got empty spin result type");
    } else if (!IsKnownType(type)) {
        // A type this build does not know pays nothing it can show; the counters still take the server's
        // values, so what the player sees matches the server.
        TovuLogger::Error("unknown spin result type \"" + type + "\", played as \"none\"");
        SpinSettled.Raise(SpinResultType::None);
        co_await CollectRewards();
        co_await FinishSpin();
        co_return;
    } else {
        TovuLogger::Warn("slot result type: " + type);
    }
    SpinSettled.Raise(type.empty() ? std::string(SpinResultType::None) : type);

    if (type == SpinResultType::Attack) {
        co_await HandleAttackResult(std::move(reply));
        co_return;
    }
    if (type == SpinResultType::Loot) {
        co_await HandleLootResult(std::move(reply));
        co_return;
    }
    if (type == SpinResultType::Defense) {
        co_await HandleDefenseResult(RewardsOf(reply));
        co_return;
    }
    // Only the title is shown here. FinishSpin hands over to the challenge step, if there is one,
    // to deal with the rewards.
    if (type == SpinResultType::Challenge) {
        auto service = ServiceLocator::TryGetS<Services::IChallengesService>();
        slotView->UpdateWinText(service ? service->ChallengeTitle() : std::string());
    } else if (!type.empty() && type != SpinResultType::None) {
        const std::vector<ClaimedReward> rewards = RewardsOf(reply);
        slotView->UpdateWinText(rewards);
        // Stays empty when the reply lists no rewards, so the effect still plays, just without
        // one.
        std::optional<ClaimedReward> first;
        if (!rewards.empty()) {
            first = rewards.front();
        }
        co_await slotView->ShowSfxRoutine(type, first);
        // Comes after the effect so that the counters change once the win has been shown.
        co_await CollectRewards();
    }
    co_await FinishSpin();
}

// Ends without FinishSpin, so the pending count stays up and new spins are refused while the
// attack is played. Whoever handles the event has to come back through HandleActionReward or
// Resume.
Engine::Routine SlotController::HandleAttackResult(SpinResponseData reply) {
    slotView->UpdateWinText(RewardsOf(reply));
    Covel::IPetsView* pets = Pets();
    // A super attacker skips the usual effect and bar. Without a pets view the attacker counts as
    // not super, so the effect plays and the bar is left out.
    if (pets == nullptr || !pets->AttackerIsSuper()) {
        co_await slotView->ShowSfxRoutine(reply.spinResult->type, std::nullopt);
        // Looked up again rather than reusing pets, because the view may have gone away while the
        // effect was playing.
        if (Covel::IPetsView* meters = Pets()) {
            co_await meters->AnimateAttackBar();
        }
    }
    if (reply.actionData->type == "superAttack") {
        ToggleMask(false);
        if (Covel::IPetsView* meters = Pets()) {
            co_await meters->EnterSuperAttackAnimation();
        }
    }
    UI::HighlightCanvas::Restore({"Attacker"});
    // Listeners must cast the std::any to Covel::AttackData, the exact type stored here. The loot
    // event differs: it carries actionData itself, with no wrapper.
    attackEvent->Raise(std::any(Covel::AttackData{reply.actionData}));
}

// Follows the same course as HandleAttackResult and also leaves the spin open, but highlights the
// next loot target before it raises its event.
Engine::Routine SlotController::HandleLootResult(SpinResponseData reply) {
    slotView->UpdateWinText(RewardsOf(reply));
    Covel::IPetsView* pets = Pets();
    if (pets == nullptr || !pets->LooterIsSuper()) {
        co_await slotView->ShowSfxRoutine(reply.spinResult->type, std::nullopt);
        if (Covel::IPetsView* meters = Pets()) {
            co_await meters->AnimateLootBar();
        }
    }
    if (reply.actionData->type == "superLoot") {
        ToggleMask(false);
        if (Covel::IPetsView* meters = Pets()) {
            co_await meters->EnterSuperLootAnimation();
        }
    }
    UI::HighlightCanvas::Restore({"Looter"});
    UI::HighlightCanvas::Highlight({"NextLoot"});
    lootEvent->Raise(std::any(reply.actionData));
}

Engine::Routine SlotController::HandleDefenseResult(std::vector<ClaimedReward> claimedRewards) {
    // The shield reward, not merely the first one: with every shield slot full the server grants only the
    // defender's progress, and counting that as a shield would show one shield more than the player has.
    std::int32_t added = 0;
    for (const ClaimedReward& claimed : claimedRewards) {
        if (claimed.reward && claimed.reward->type == Rewards::RewardTypes::Shield) {
            added = static_cast<std::int32_t>(claimed.reward->quantity);
            break;
        }
    }
    // Counts from the shields on screen, not from the amount in the model: 2 visible and 1 granted
    // give 3, and a reply without a shield reward leaves the number as shown. The value is
    // assigned directly, so this line notifies no listener.
    userModel->shieldModel->value.amount = visibleShields->value + added;

    slotView->UpdateWinText(claimedRewards);
    // The mask stays up through the shield sequence, the effect and the bar, and comes down before
    // FinishSpin.
    ToggleMask(true);
    co_await AnimateShieldSequence::Perform(slotView->animationParent(), userModel->shieldModel);

    Covel::IPetsView* pets = Pets();
    if (pets == nullptr || !pets->DefenderIsSuper()) {
        co_await slotView->ShowSfxRoutine(SpinResultType::Defense, std::nullopt);
        if (Covel::IPetsView* meters = Pets()) {
            co_await meters->AnimateDefenseBar();
        }
    }
    ToggleMask(false);
    co_await FinishSpin();
}

// Changes no values; it announces those already in the models, which is when counters listening to
// them catch up. The wait at the end gives listeners a frame before the spin goes on.
Engine::Routine SlotController::CollectRewards() {
    userModel->gold->Notify();
    userModel->spinConfig->Notify();
    userModel->shieldModel->Notify();
    if (userDataUpdated) {
        userDataUpdated->Raise();
    }
    co_await Engine::NextFrame();
}

Engine::Routine SlotController::FinishSpin() {
    // A challenge step receives the mask and takes over from there; the mask is lowered here only
    // when there is no such step.
    if (Challenges::ISlotChallengeController* challenge = ChallengeStep()) {
        co_await challenge->HandleChallengeRewards(darkMask.Get());
    } else {
        ToggleMask(false);
    }

    // Checked before auto spin, so a chain ends when the balance no longer covers the bet. The
    // flags are released only inside the delayed call, so RequestSpin keeps refusing until the
    // offer has opened.
    if (Balance() < betMultiplier->value) {
        Engine::Ref<SlotController> self(this);
        Engine::Tweens::DelayedCall(
            outOfSpinsPopupDelay,
            [self] {
                if (!self) {
                    return;
                }
                self->ShowOutOfSpins();
                // Auto spin goes off before the flag call below, which then closes the whole chain
                // and lowers the pending count.
                if (self->autoSpin->value) {
                    self->autoSpin->SetAndNotify(false);
                }
                self->ToggleSpinningFlag(false, false);
            },
            true)
            .SetId(this);
        co_return;
    }
    if (autoSpin->value) {
        ToggleSpinningFlag(false, true);
        co_await Engine::WaitForSeconds(kAutoSpinPause);
        // Calls Spin directly because RequestSpin would refuse: the pending count is still above
        // zero.
        Spin();
        co_return;
    }
    ToggleSpinningFlag(false, false);
}

void SlotController::HandleActionReward(const std::vector<ClaimedReward>& /*rewards*/) {
    // The feature's reply has already been stored in the models; only the collect and the finish are left.
    StartRoutine(AfterAction());
}

Engine::Routine SlotController::AfterAction() {
    co_await CollectRewards();
    co_await FinishSpin();
}

// Returns from an attack or loot without CollectRewards, so the models are not announced again.
// HandleActionReward is the way back that does announce them.
void SlotController::Resume() {
    ToggleMask(false);
    StartRoutine(FinishSpin());
}

void SlotController::ToggleMask(bool toggle) {
    if (!darkMask) {
        return;
    }
    if (toggle) {
        darkMask->Show();
    } else if (darkMask->Visible()) {
        darkMask->Hide();
    }
}

Engine::Routine SlotController::OnError(std::exception_ptr failure) {
    slotView->OnError();
    // Has to come before FinishSpin, which would otherwise start another auto spin straight after
    // the failure.
    autoSpin->SetAndNotify(false);
    co_await FinishSpin();
    // Raised after FinishSpin here, whereas a normal result raises it before its branch runs.
    // Listeners get "error", which is not one of the known result types.
    SpinSettled.Raise("error");
    errorEvent->Raise(std::any(Error::ErrorEventArgs(failure, Error::ErrorEventArgs::ErrorHandle::Refresh)));
}

// A given result puts its symbols on the reels; without one they start at random positions. Either
// way the view is initialised first.
void SlotController::Init(const std::optional<SpinResult>& spinStartingResult) {
    slotView->Init();
    if (spinStartingResult) {
        slotView->SetReelsSymbols(*spinStartingResult);
    } else {
        slotView->SetIconsPositionRandomly();
    }
}

}  // namespace Tovu::Slot
