/*
 * Turns a count of spins into the short text of one label, and leaves the label alone when none is
 * wired.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

// The super loot screen's count of spins left ("+2"; empty at none).
class SuperLootBottomBarView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> superLootSpinCount;

    static std::string CountText(int numberOfSpins) {
        // Zero and negative counts both give the empty string: 3 shows "+3", -1 shows nothing.
        return numberOfSpins > 0 ? "+" + std::to_string(numberOfSpins) : std::string();
    }
    void SetData(int numberOfSpins) { UpdateNumberOfSpins(numberOfSpins); }
    void UpdateNumberOfSpins(int numberOfSpins) {
        if (superLootSpinCount) {
            superLootSpinCount->set_text(CountText(numberOfSpins));
        }
    }
};

}  // namespace Tovu::Covel
