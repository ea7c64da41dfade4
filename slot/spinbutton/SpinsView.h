#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/text/CurveText.h"
#include "core/variables/IntVar.h"
#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "server/data/UserSpinData.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Slot {

// The spin balance bar under the reels: the fill (a progress view on `spinFillPercent`), "{0}/{1}" with the
// balance (never shown above the maximum) and the maximum, and one line under it:
//   - balance above the maximum: the extra spins, run up by the subtitle's number runner in the format of
//     the text "slot_extra_spins" (context "Slot");
//   - balance below the maximum with a refill time: "additional_spins_clock" (the subtitle's own context)
//     with the refill amount and the time left as mm:ss;
//   - otherwise (full, or no refill due): no line.
// The percentage is written without notifying and exceeds 100 above the maximum. The animator plays
// `trigger` when the balance shown rises and stays below the maximum, and `extraSpinsTrigger` on an
// extra-spins announcement. Main thread only.
class SpinsView : public Engine::Behaviour {
public:
    static constexpr const char* kBarFormat = "{0}/{1}";
    static constexpr const char* kExtraSpinsContext = "Slot";
    static constexpr const char* kExtraSpinsKey = "slot_extra_spins";
    static constexpr const char* kCountdownKey = "additional_spins_clock";
    static constexpr const char* kTimeLeftFormat = "mm\\:ss";

    std::shared_ptr<Core::IntVar> spinFillPercent;
    Engine::Ref<Engine::Text> spinsText;
    // Carries a DictionaryTextItem (the countdown's text) and, for the extra spins, a NumberRunner.
    Engine::Ref<Engine::Text> spinSubtitleText;
    Engine::Ref<Core::UI::CurveText> spinSubtitleCurveText;
    // The announcement of extra spins: a text on it or below it shows the message.
    Engine::Ref<Engine::GameObject> extraSpins;
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    std::string trigger;
    std::string extraSpinsTrigger;
    Engine::Ref<Engine::Animator> animator;
    // The record shown last; none before the first.
    std::optional<User::SpinData> cachedSpinData;

    // The rise trigger (see above), then the bar and the subtitle for `spinData`.
    void SetSpinsData(const User::SpinData& spinData);
    void SetSpinsBar(const User::SpinData& spins);
    void SetSpinSubtitle(const User::SpinData& spins);
    // Only with a refill time: the countdown line for the time left now (none below zero), then the curve.
    void UpdateCountdown(const User::SpinData& spins);
    void UpdateCurve();
    void OnSpinsUpdate(const User::SpinData& spinData) { SetSpinsData(spinData); }
    // The extra-spins object shows `message` and is activated.
    void OnShieldExtraSpins(const std::string& message);
    // Plays extraSpinsTrigger; the message is not read.
    void OnExtraSpins(const std::string& message);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowSubtitle(bool show);
    void PlayTrigger(const std::string& name);
};

}  // namespace Tovu::Slot
