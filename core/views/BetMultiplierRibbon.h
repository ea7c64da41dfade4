#pragma once

#include <string>

#include "core/views/ValueViews.h"
#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"

namespace Tovu::Core::UI {

// The bet multiplier ribbon of the slot screen: hidden at a multiplier of 1, shown (with its text) above it.
// Every change resets the ribbon animator's triggers first, so only one is pending:
//   1 while shown: outTrigger, the text stays;   1 while hidden: nothing;
//   another value while hidden: inTrigger;        another value while shown: changeTrigger;
// and for any value but 1 the text is written as IntView writes it. Disabling it counts as hidden, so the
// next value other than 1 after it is enabled again plays inTrigger.
class BetMultiplierRibbon : public IntView {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string outTrigger;
    std::string inTrigger;
    std::string changeTrigger;
    bool active = false;

    void OnDataRefresh(int multiplierAmount) override;

protected:
    void OnDisable() override { active = false; }
};

}  // namespace Tovu::Core::UI
