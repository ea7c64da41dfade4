#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "server/data/ClaimedReward.h"

namespace Tovu::Slot {

// The slot's win text: the amount or the kind of what a spin won, shown with an animator trigger and
// cleared when the next spin starts. Texts other than amounts come from the text table through the text's
// DictionaryTextItem (keys "slot_result_shields", "slot_result_attack", "slot_result_loot",
// "slot_result_spins"). Main thread only.
class SlotWinText : public Engine::Behaviour {
public:
    static constexpr const char* ShieldsKey = "slot_result_shields";
    static constexpr const char* AttackKey = "slot_result_attack";
    static constexpr const char* LootKey = "slot_result_loot";
    static constexpr const char* SpinsKey = "slot_result_spins";

    // ---- Set by the scene.
    Engine::Ref<Engine::Text> winText;
    Engine::Ref<Engine::Animator> animator;
    std::string trigger = "show_text";
    float clearDelay = 1;

    // With true the text is emptied at once; with false it is emptied clearDelay seconds later (real time,
    // whatever the time scale), and nothing cancels that: a text set meanwhile goes with it.
    void Clear(bool immediate);
    // From the first reward of each kind: gold above 0 shows its amount ("1,250"; gold of 0 leaves the text
    // as it is); else shields show "slot_result_shields" with the amount (without its last character for
    // exactly one); else super-attack or super-loot progress shows "slot_result_attack" or
    // "slot_result_loot"; else spins show "slot_result_spins" with the amount. The trigger is set in every
    // case, also when no reward matched.
    void UpdateWinText(const std::vector<Rewards::ClaimedReward>& rewards);
    // The text as given, and the trigger.
    void UpdateWinText(const std::string& text);

private:
    void SetTrigger();
};

}  // namespace Tovu::Slot
