/*
 * Bends a label from a snapshot of the curve and scale, not from the public settings directly.
 * Enabling takes the snapshot and starts a routine that bends at once and again a frame later,
 * while updates compare the transform with the last one seen. Each bend also records the label's
 * state, which lets an unforced call skip needless work.
 */
#include "core/text/CurveText.h"

#include "core/text/TextBend.h"
#include "engine/device/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tovu::Core::UI {

CurveText::CurveText()
    : VertexCurve({Engine::Keyframe(0, 0), Engine::Keyframe(0.25f, 2), Engine::Keyframe(0.5f, 0),
                   Engine::Keyframe(0.75f, 2), Engine::Keyframe(1, 0)}) {}

void CurveText::Awake() {
    GetProperties();
}

void CurveText::OnEnable() {
    if (!Engine::Application::isPlaying()) {
        return;
    }
    // The snapshot comes first, as a bend without old_curve does nothing.
    GetProperties();
    StartRoutine(BendNowAndNextFrame());
}

Engine::Routine CurveText::BendNowAndNextFrame() {
    ApplyTextCurve(true);
    co_await Engine::NextFrame{};
    ApplyTextCurve(true);
}

void CurveText::Update() {
    if (!updateInEditTime && !Engine::Application::isPlaying()) {
        return;
    }
    const TransformState now = CaptureTransform();
    // No transform is stored before the first update, so that one always bends.
    if (lastTransform_ && *lastTransform_ == now) {
        return;
    }
    ApplyTextCurve(true);
    lastTransform_ = now;
}

void CurveText::OnValidate() {
    GetProperties();
    // Both curves are equal after the copy, so with two or more keys an unforced call bends only
    // if the label changed.
    ApplyTextCurve(force);
    force = false;
}

void CurveText::GetProperties() {
    old_curve = Engine::AnimationCurve(VertexCurve.keys());
    old_CurveScale = CurveScale;
}

void CurveText::ApplyTextCurve(bool forceBend) {
    auto* label = GetComponent<Engine::Text>();
    if (label == nullptr || !old_curve) {
        return;
    }
    if (!forceBend && lastBentLabel_ && *lastBentLabel_ == CaptureLabel(*label)) {
        // Curves too short to compare are bent rather than left alone.
        const auto& before = old_curve->keys();
        const auto& now = VertexCurve.keys();
        if (before.size() >= 2 && now.size() >= 2 && before[1].value == now[1].value) {
            return;
        }
    }
    // Ten characters at scale 1 give 10, so a curve value of 2 lifts by 20.
    const float scale = old_CurveScale * static_cast<float>(label->characterCount());
    try {
        TextBend::Apply(*label, *old_curve, scale);
    } catch (...) {
        // A label that cannot take the bend keeps its flat layout.
    }
    lastBentLabel_ = CaptureLabel(*label);
}

CurveText::TransformState CurveText::CaptureTransform() const {
    TransformState s;
    Engine::Transform* t = transform();
    s.localPosition = t->localPosition();
    s.localScale = t->localScale();
    // Without a RectTransform these fields keep their defaults and never count as a change.
    if (auto* rt = gameObject()->rectTransform()) {
        s.anchorMin = rt->anchorMin();
        s.anchorMax = rt->anchorMax();
        s.pivot = rt->pivot();
        s.sizeDelta = rt->sizeDelta();
        s.anchoredPosition = rt->anchoredPosition();
    }
    return s;
}

CurveText::LabelState CurveText::CaptureLabel(const Engine::Text& text) {
    LabelState s;
    s.text = text.text();
    s.font = text.font();
    s.fontSize = text.fontSize();
    if (auto* rt = text.gameObject()->rectTransform()) {
        s.rect = rt->rect();
    }
    return s;
}

}  // namespace Tovu::Core::UI
