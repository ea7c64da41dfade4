#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "slot/gfx/AnimatedView.h"

namespace Tovu::GFX {

// Shows the text its fly effect was created with (the record's extra data when it is a std::string, such as
// the "+5" of a spins win) in `label` when the effect starts; other extra data leaves the label as it is.
class FlyEffectLabel : public Engine::Behaviour {
public:
    Engine::Ref<AnimatedView> view;
    Engine::Ref<Engine::Text> label;

protected:
    void Start() override;
};

}  // namespace Tovu::GFX
