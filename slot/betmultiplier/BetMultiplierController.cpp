/*
 * Runs the bet button: a press moves to the next step the player can use or back to the first, and
 * the result goes to the shared multiplier, the label and the badge. Awake loads the steps and
 * subscribes to the balance, the spinning flag, the super bet flag and the button. Refresh is the
 * common path for enabling, balance changes and the end of a spin; it steps down when the balance
 * no longer covers the bet and decides on super bet. The step index and lastMaxBet tie presses and
 * refreshes together.
 */
#include "slot/betmultiplier/BetMultiplierController.h"

#include <string>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/views/CompositeFormat.h"
#include "slot/betmultiplier/BetMultiplierConfig.h"

namespace Tovu::Slot {

void BetMultiplierController::Awake() {
    if (!betMultiplierConfig) {
        betMultiplierConfig = ::Tovu::Services::ServiceLocator::Require<BetMultiplier::IBetMultiplierConfig>(
            "bet multiplier config");
    }
    // Read before anything else, since the super bet test and the step lookups below need the
    // steps.
    betMultiplierConfigData = betMultiplierConfig->GetBetMultiplierConfigData();
    if (betMultiplierConfigData.betSteps.empty()) {
        // The button always stands on a step; a configuration without any gets the single x1 step.
        Core::Logger::TovuLogger::Error(
            "BetMultiplierController: the bet configuration has no steps, using x1 only");
        betMultiplierConfigData = BetMultiplier::BetMultiplierConfig::MinimalConfig();
    }
    subscriptions_.Add(spinConfig->Updated, this, &BetMultiplierController::OnSpinsUpdated);
    subscriptions_.Add(isSpinning->Updated, this, &BetMultiplierController::IsSpinningUpdated);
    subscriptions_.Add(isSuperBetOn->Updated, this, &BetMultiplierController::OnSuperBetChanged);
    if (BetMultiplierButton) {
        subscriptions_.Add(BetMultiplierButton->onClick, this,
                           &BetMultiplierController::OnBetMultiplierPressed);
    }
    // Comes after the subscriptions, so OnSuperBetChanged hears this first value too.
    isSuperBetOn->SetAndNotify(ShouldTurnOnSuperBet(Balance()));
    currentBetStepIndex = 0;
    UpdateBetMultiplier();
}

void BetMultiplierController::OnEnable() {
    Refresh(Balance());
}

void BetMultiplierController::OnDestroy() {
    subscriptions_.Clear();
}

void BetMultiplierController::OnBetMultiplierPressed() {
    // During auto-spin a press stops the auto-spin and leaves the step as it was; changing the bet
    // takes another press.
    if (isAutoSpinning->value) {
        isAutoSpinning->SetAndNotify(false);
        return;
    }
    if (isSpinning->value) {
        return;
    }
    const int next = currentBetStepIndex + 1;
    currentBetStepIndex = ShouldResetNextStep(next, spinConfig->value) ? 0 : next;
    if (MultiplierAt(currentBetStepIndex) > 1) {
        allWinsRibbon->Activate();
    } else {
        allWinsRibbon->Deactivate();
    }
    UpdateBetMultiplier();
    superBetTooltip->Hide(0);
}

// With steps x1, x3, x10, level 10, a cap of 10 and 1000 spins, super bet is on and presses go 1,
// 3, 10, 1. With a cap of 5 super bet stays off and they go 1, 3, 1, as 10 is over the cap.
bool BetMultiplierController::ShouldResetNextStep(int nextBetStepIndex,
                                                  const User::SpinData& spinData) const {
    if (nextBetStepIndex < 0 ||
        nextBetStepIndex >= static_cast<int>(betMultiplierConfigData.betSteps.size())) {
        return true;
    }
    const int multiplier = MultiplierAt(nextBetStepIndex);
    return multiplier > betMaxStep->value || spinData.balance < multiplier ||
           (isSuperBetOn->value && multiplier > lastMaxBet) ||
           (!isSuperBetOn->value && multiplier >= betMultiplierConfigData.superBetMultiplier);
}

void BetMultiplierController::UpdateBetMultiplier() {
    // A cap of 1 leaves nothing to choose, so the button turns invisible and inactive, but the
    // multiplier is still written.
    const bool usable = betMaxStep->value != 1;
    cg->set_alpha(usable ? 1.f : 0.f);
    cg->set_interactable(usable);
    const int multiplier = MultiplierAt(currentBetStepIndex);
    betMultiplier->SetAndNotify(multiplier);
    betMultiplierText->SetText(kLabelPrefix + std::to_string(multiplier));
    superBetImage->SetActive(isSuperBetOn->value);
}

// If the balance drops to 2 on the x3 step, super bet goes off, which resets lastMaxBet to -1, and
// the step falls to x1. Once on, super bet stays on until the balance is below the current step,
// because the second branch runs while it is off.
void BetMultiplierController::Refresh(std::int64_t spinBalance) {
    if (spinBalance < MultiplierAt(currentBetStepIndex)) {
        isSuperBetOn->SetAndNotify(false);
        currentBetStepIndex = FindMaxStepIndex(spinBalance);
        UpdateBetMultiplier();
    } else if (!isSuperBetOn->value) {
        isSuperBetOn->SetAndNotify(ShouldTurnOnSuperBet(spinBalance));
        UpdateBetMultiplier();
    }
    const int highest = MultiplierAt(FindMaxStepIndex(spinBalance));
    // The tooltip check runs when the reachable maximum rises, not on every refresh.
    if (lastMaxBet < highest) {
        lastMaxBet = highest;
        CheckForSuperBetTooltip();
    }
}

// The last step that fits wins, so the list is expected in rising order. The minSpins test is
// strict: a step with minSpins 50 needs a balance of 51. If none fits, the result is 0, the first
// step.
int BetMultiplierController::FindMaxStepIndex(std::int64_t spinsBalance) const {
    int found = 0;
    const auto& steps = betMultiplierConfigData.betSteps;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const BetMultiplier::BetStep& step = steps[static_cast<std::size_t>(i)];
        if (step.minSpins < spinsBalance && step.betMultiplier <= spinsBalance &&
            step.betMultiplier <= betMaxStep->value) {
            found = i;
        }
    }
    return found;
}

bool BetMultiplierController::ShouldTurnOnSuperBet(std::int64_t spinsBalance) const {
    return MultiplierAt(FindMaxStepIndex(spinsBalance)) >= betMultiplierConfigData.superBetMultiplier;
}

void BetMultiplierController::CheckForSuperBetTooltip() {
    if (!didSeeMultiBet || !didSeeMultiBet()) {
        superBetTooltip->Hide(0);
        return;
    }
    if (!isSuperBetOn->value) {
        return;
    }
    superBetTooltip->Show({Core::FormatArgument::Of(lastMaxBet)});
    if (isAutoSpinning->value) {
        superBetTooltip->Hide(kAutoSpinTooltipSeconds);
    }
}

void BetMultiplierController::OnSpinsUpdated(const User::SpinData& /*spinData*/) {
    // Balance changes in mid-spin are passed over; IsSpinningUpdated catches up when the spin
    // ends.
    if (isSpinning->value || isAutoSpinning->value) {
        return;
    }
    Refresh(Balance());
}

void BetMultiplierController::IsSpinningUpdated(bool spinning) {
    if (spinning) {
        superBetTooltip->Hide(0);
    } else {
        Refresh(Balance());
    }
}

void BetMultiplierController::OnSuperBetChanged(bool on) {
    if (!on) {
        // Below any usable multiplier, so the next Refresh records the maximum anew and can show
        // the tooltip again.
        lastMaxBet = -1;
    }
}

}  // namespace Tovu::Slot
