#pragma once

#include <optional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace Tovu::Core::UI {

// Keeps the label on the same object bent along VertexCurve with a strength that may change every frame
// (a reveal tweens CurveScale down to 0 to straighten a title). The bend is CurveText's: a character at
// fraction x of the text's width is lifted by VertexCurve(x) x CurveScale x the character count. It is
// re-applied in Update whenever CurveScale or the label changed, or at once through Refresh.
class VertexAttributeModifier : public Engine::Behaviour {
public:
    VertexAttributeModifier();

    Engine::AnimationCurve VertexCurve;
    float CurveScale = 1;

    // Bends the label now with the current settings (a scale of 0 lays it out flat).
    void Refresh();

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Applied {
        float scale = 0;
        std::string text;
        float fontSize = 0;
        std::string font;
        bool operator==(const Applied&) const = default;
    };
    std::optional<Applied> Current() const;

    std::optional<Applied> applied_;
};

}  // namespace Tovu::Core::UI
