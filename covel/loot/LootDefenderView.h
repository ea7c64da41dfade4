#pragma once

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::Covel {

// The defender of a blocked loot: hidden until its animation's "DropDown" event, then it drops in from above
// and lands with a bounce in front of the covel.
class LootDefenderView : public Engine::Behaviour, public Engine::AnimationEventReceiver {
public:
    static constexpr const char* kDropDownEvent = "DropDown";
    static constexpr float kDropSeconds = 0.45f;

    LootDefenderView();

    Engine::Ref<Engine::RectTransform> figure;
    float dropHeight = 320;

    void DropDown();

protected:
    void OnDestroy() override;
};

}  // namespace Tovu::Covel
