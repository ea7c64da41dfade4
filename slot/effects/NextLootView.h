#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::Slot {

// The display of the next loot target on the slot screen: the target's picture, name and the gold at stake.
class NextLootView : public Engine::Behaviour {
public:
    static constexpr const char* kEnterTrigger = "enter";
    static constexpr const char* kReplaceTrigger = "replace";
    static constexpr const char* kIdleTrigger = "idle";

    Engine::Ref<Engine::Image> nextLootImage;
    Engine::Ref<Engine::Text> nextLootAmount;
    Engine::Ref<Engine::Text> nextLootName;
    Engine::Ref<Engine::Animator> animator;
    bool isNextLootSet = false;

    // Writes the information line "Show next loot target", activates the view and shows the amount with digit
    // groups ("1,250,000"). The first time it plays "enter"; later ones "replace" when the name changes and
    // "idle" when it is the same. Then shows the name.
    void Show(std::int64_t amount, const std::string& name);
};

}  // namespace Tovu::Slot
