#pragma once

#include <vector>

#include "core/text/VertexAttributeModifier.h"
#include "engine/base/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Reveals a title each time it is enabled: the particle systems start with an emission over distance of
// particleIntensity, the label's bend (when a modifier is set) straightens over duration +
// curveDurationOffset seconds, and after revealDelay seconds a gradient bar placed left of the text widens
// over duration seconds to cover it. The tweens run to their end even if the component is disabled.
class TextRevealer : public Tovu::Engine::Behaviour {
public:
    Tovu::Engine::Ref<Tovu::Engine::Text> text;
    Tovu::Engine::Ref<Tovu::Engine::Image> gradient;
    // Optional.
    Tovu::Engine::Ref<Tovu::Core::UI::VertexAttributeModifier> modifier;
    float duration = 1;
    float curveDurationOffset = 2;
    float revealDelay = 2;
    float widthOffset = 2;
    float particleIntensity = 25;
    Tovu::Engine::Ease easeType = Tovu::Engine::Ease::Unset;
    std::vector<Tovu::Engine::Ref<Tovu::Engine::ParticleSystem>> particleSystem;

protected:
    void OnEnable() override;
};
