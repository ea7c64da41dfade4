/*
 * Bends a label again when something the bend depends on has changed. Refresh applies the bend and
 * keeps a snapshot of scale, text, font size and font, which Update compares with the present
 * state. A change to VertexCurve is not in the snapshot and needs a call to Refresh.
 */
#include "core/text/VertexAttributeModifier.h"

#include "core/text/TextBend.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tovu::Core::UI {

VertexAttributeModifier::VertexAttributeModifier()
    : VertexCurve({Engine::Keyframe(0, 0), Engine::Keyframe(0.25f, 2), Engine::Keyframe(0.5f, 0),
                   Engine::Keyframe(0.75f, 2), Engine::Keyframe(1, 0)}) {}

std::optional<VertexAttributeModifier::Applied> VertexAttributeModifier::Current() const {
    const auto* label = GetComponent<Engine::Text>();
    if (label == nullptr) {
        return std::nullopt;
    }
    return Applied{CurveScale, label->text(), label->fontSize(), label->font()};
}

void VertexAttributeModifier::Refresh() {
    auto* label = GetComponent<Engine::Text>();
    if (label == nullptr) {
        return;
    }
    // With CurveScale 0.5 and 10 characters the scale is 5, so the curve's peak of 2 lifts by 10.
    const float scale = CurveScale * static_cast<float>(label->characterCount());
    if (scale == 0) {
        label->ForceMeshUpdate();
    } else {
        TextBend::Apply(*label, VertexCurve, scale);
    }
    applied_ = Current();
}

void VertexAttributeModifier::OnEnable() {
    Refresh();
}

void VertexAttributeModifier::Update() {
    if (applied_ != Current()) {
        Refresh();
    }
}

}  // namespace Tovu::Core::UI
