/*
 * Starts a title's reveal from a single OnEnable: particles first, then two independent tweens,
 * one for the bend and one for the gradient bar. With the default values both end after 3 seconds,
 * the bend as 1 + 2 and the bar as a delay of 2 plus 1.
 */
#include "core/text/TextRevealer.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace Tovu::Engine;

namespace {
// Where the gradient bar starts, left of the text's left edge.
constexpr float kGradientLead = 125;
}  // namespace

void TextRevealer::OnEnable() {
    for (const auto& system : particleSystem) {
        if (ParticleSystem* ps = system.Get()) {
            // The rate is set before activation, so the system does not start with an older one.
            ps->emission.rateOverDistance = particleIntensity;
            ps->gameObject()->SetActive(true);
        }
    }

    const float width = text->preferredWidth();

    if (auto* bend = modifier.Get()) {
        Ref<Tovu::Core::UI::VertexAttributeModifier> target(bend);
        Tweens::To<float>([target] { return target->CurveScale; },
                          [target](float v) {
                              // Changing the scale alone does not redraw here; Refresh makes the
                              // label follow each step.
                              target->CurveScale = v;
                              target->Refresh();
                          },
                          0.f, duration + curveDurationOffset)
            .SetTarget(bend)
            .SetEase(easeType);
    }

    RectTransform* bar = gradient->gameObject()->rectTransform();
    if (bar == nullptr) {
        return;
    }
    // A text 72 wide puts the bar at -36 - 125 = -161.
    bar->set_anchoredPosition(Vec2(-width / 2 - kGradientLead, 0));
    TransformTweens::SizeDelta(bar, Vec2(width + widthOffset, bar->sizeDelta().y), duration)
        .SetEase(easeType)
        .SetDelay(revealDelay);
}
