#pragma once

#include <optional>
#include <string>

#include "engine/async/Routine.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace Tovu::Engine {
class Text;
}

namespace Tovu::Core::UI {

// Bends the label on the same object along a curve (a wavy title). The bend grows with the number of
// characters: a character at fraction x of the text's width is lifted by VertexCurve(x) x the curve scale x
// the character count. It is applied when the component is enabled (and once more on the next frame, after
// the first layout pass), after every change of the object's transform, and when asked (ApplyTextCurve).
// A change of the label's text lays it out flat again: whoever changes the text asks for the bend.
class CurveText : public Engine::Behaviour {
public:
    CurveText();

    Engine::AnimationCurve VertexCurve;
    // Not read; kept with the authored settings.
    float AngleMultiplier = 1;
    float SpeedMultiplier = 1;
    // Takes effect at the next GetProperties (wake, enable, edit).
    float CurveScale = 1;
    // Whether the re-bend after a transform change also runs while the game is not playing.
    bool updateInEditTime = false;
    // The curve and scale the bend uses, taken by GetProperties.
    std::optional<Engine::AnimationCurve> old_curve;
    float old_CurveScale = 1;
    // Set by the authoring tools: the next OnValidate bends even if nothing seems to have changed.
    bool force = false;

    // Takes a copy of VertexCurve and CurveScale for the bend. (Curves hold their end values outside their
    // keys, so nothing else needs setting.)
    void GetProperties();
    // Bends the label along old_curve. Without force, it does nothing while the label is unchanged since the
    // last bend and the second keys of old_curve and VertexCurve have equal values. Does nothing without a
    // label, without old_curve, or for a label with no characters.
    void ApplyTextCurve(bool force);
    // For the authoring tools, after they changed the settings.
    void OnValidate();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct TransformState {
        Engine::Vec3 localPosition;
        Engine::Vec3 localScale;
        Engine::Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        bool operator==(const TransformState&) const = default;
    };
    struct LabelState {
        std::string text;
        std::string font;
        float fontSize = 0;
        Engine::Rect rect;
        bool operator==(const LabelState&) const = default;
    };
    TransformState CaptureTransform() const;
    static LabelState CaptureLabel(const Engine::Text& text);
    Engine::Routine BendNowAndNextFrame();

    std::optional<TransformState> lastTransform_;
    std::optional<LabelState> lastBentLabel_;
};

}  // namespace Tovu::Core::UI
