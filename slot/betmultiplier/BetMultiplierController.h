#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/text/TextSprite.h"
#include "core/variables/BoolVar.h"
#include "core/variables/IntVar.h"
#include "core/widgets/TextTooltip.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "server/config/BetMultiplierConfigData.h"
#include "server/models/SpinConfig.h"
#include "slot/betmultiplier/AllWinsRibbon.h"
#include "slot/betmultiplier/IBetMultiplierConfig.h"

namespace Tovu::Slot {

// The bet button of the slot screen: each press moves the bet multiplier (how many spins one spin costs and
// how much its wins are multiplied) to the next configured step, and back to the first step when the next one
// is not allowed. A step is allowed while its multiplier is within the player's ceiling from the server
// (betMaxStep) and the spin balance; the steps at or above the super bet level are allowed only in super bet,
// which turns on when the balance affords such a step, and then only up to lastMaxBet, the highest multiplier
// the balance afforded since super bet was last off. Cycling does not look at a step's minSpins; only the
// highest affordable step does (the balance must be above it).
//
// While the slot is idle the choice follows the balance: a balance below the chosen multiplier drops it to
// the highest affordable step and turns super bet off; with super bet off, each refresh tests whether it
// should come on. Super bet opens a tooltip naming lastMaxBet, once the player has seen the multi-bet tip.
// The button is hidden and disabled while the ceiling is exactly 1. The chosen step lives only in the
// component: a new slot screen starts at the first step. Main thread only.
class BetMultiplierController : public Engine::Behaviour {
public:
    static constexpr const char* kLabelPrefix = "bet##";
    // Seconds the super bet tooltip stays under auto-spin.
    static constexpr float kAutoSpinTooltipSeconds = 3;

    // ---- Set by the builder (fields in the order the scene holds them).
    // Read when the component wakes, from betMultiplierConfig.
    BetMultiplier::BetMultiplierConfigData betMultiplierConfigData;
    // A second label of the button; not written here.
    Engine::Ref<Core::TextSprite> textSprite;
    int currentBetStepIndex = 0;
    // The button's label: "bet##" and the multiplier, the marker drawn as the label's inline icon.
    Engine::Ref<Core::TextSprite> betMultiplierText;
    Engine::Ref<Engine::Button> BetMultiplierButton;
    // Shown while super bet is on.
    Engine::Ref<Engine::GameObject> superBetImage;
    Engine::Ref<AllWinsRibbon> allWinsRibbon;
    Engine::Ref<UI::TextTooltip> superBetTooltip;
    std::shared_ptr<Core::BoolVar> isSuperBetOn;
    // The player's bet ceiling: the highest multiplier the server allows.
    std::shared_ptr<Core::IntVar> betMaxStep;
    std::shared_ptr<User::SpinConfig> spinConfig;
    // The chosen multiplier, shared with the slot controller.
    std::shared_ptr<Core::IntVar> betMultiplier;
    std::shared_ptr<Core::BoolVar> isSpinning;
    std::shared_ptr<Core::BoolVar> isAutoSpinning;
    Engine::Ref<Engine::CanvasGroup> cg;
    int lastMaxBet = -1;
    // Where the steps come from; left unset: the one registered in the service locator, taken when the
    // component wakes.
    std::shared_ptr<BetMultiplier::IBetMultiplierConfig> betMultiplierConfig;
    // Whether the player has seen the multi-bet tip (the tutorial's flag, which lives with another feature);
    // unset: not seen, so the super bet tooltip never shows.
    std::function<bool()> didSeeMultiBet;

    // The button's click.
    void OnBetMultiplierPressed();
    // The idle refresh with the balance.
    void Refresh(std::int64_t spinBalance);
    // Shows the chosen step: the button's visibility, the shared multiplier (notified), the label and the
    // super bet picture.
    void UpdateBetMultiplier();
    // The last step whose minSpins is below the balance and whose multiplier is within the balance and the
    // ceiling; 0 when none is.
    int FindMaxStepIndex(std::int64_t spinsBalance) const;
    // The highest affordable step is at the super bet level.
    bool ShouldTurnOnSuperBet(std::int64_t spinsBalance) const;
    // Whether a press goes back to the first step instead of to `nextBetStepIndex`.
    bool ShouldResetNextStep(int nextBetStepIndex, const User::SpinData& spinData) const;
    void CheckForSuperBetTooltip();

    void OnSpinsUpdated(const User::SpinData& spinData);
    void IsSpinningUpdated(bool spinning);
    void OnSuperBetChanged(bool on);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::int64_t Balance() const { return spinConfig->value.balance; }
    int MultiplierAt(int index) const {
        return betMultiplierConfigData.betSteps[static_cast<std::size_t>(index)].betMultiplier;
    }

    // The three value handlers and the button's click, from waking until destroyed.
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Slot
