#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::Core::UI {

// Scales its object down on screens wider than the 9:16 portrait design: at a width / height ratio above
// 0.5625 the local x and y scale become 0.5625 / ratio x defaultScale (z stays defaultScale); otherwise all
// three are defaultScale. It checks when it wakes and every frame, applying a change of screen size on the
// next frame; enabling or disabling it forgets the ratio last applied, so the next check applies it again.
class UIScaleRatioFix : public Engine::Behaviour {
public:
    static constexpr float BaseRatio = 0.5625f;

    float defaultScale = 1;
    float cachedRatio = -1;

    // Screen width / height.
    static float ScreenRatio();
    // The screen is wider than 9:16.
    static bool IsActive() { return ScreenRatio() > BaseRatio; }

    void ForceScaleView() { ScaleViewToFit(true); }
    void ScaleViewToFit(bool force);

protected:
    void Awake() override { ScaleViewToFit(false); }
    void Update() override { ScaleViewToFit(false); }
    void OnEnable() override { cachedRatio = -1; }
    void OnDisable() override { cachedRatio = -1; }
};

}  // namespace Tovu::Core::UI
