#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::UI {

// Fits an element's anchors to the device's safe area (the screen without notches and rounded corners) when
// it wakes: the anchor minimum to the area's lower-left corner when `bottom`, the anchor maximum to its
// upper-right corner when `top`, both as fractions of the screen. The element needs a rectangle transform.
class SafeArea : public Engine::Behaviour {
public:
    // The area Apply simulates, in fractions of the screen: a tall phone's notch and home bar.
    static constexpr Engine::Rect DebugArea{0, 34.f / 812.f, 1, 734.f / 812.f};

    bool top = true;
    bool bottom = true;
    bool appliedOnce = false;
    Engine::Vec2 originalAnchorMin;
    Engine::Vec2 originalAnchorMax;

    // The element's anchor maximum now (the top bar reads it).
    Engine::Vec2 ActiveAnchorMax() const;
    // Fits the anchors to `safeAreaRect` (screen pixels, origin at the lower-left corner). Fitting the top
    // edge writes "Applying safe area: <the element's rectangle>, anchor max = <new anchor maximum>" to the
    // engine console. Nothing happens while the screen has no size.
    void ApplySafeArea(const Engine::Rect& safeAreaRect);
    // A layout aid: records the anchors the first time, then fits them to DebugArea on the current screen.
    void Apply();
    // Puts back the anchors that Apply recorded; nothing when it recorded none.
    void ResetView();

protected:
    void Awake() override;
};

}  // namespace Tovu::UI
