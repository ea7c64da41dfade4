#pragma once

#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "flow/transitions/ScrollTransitionAnimData.h"

namespace Tovu::UI {

// The vertical scroll between the slot screen and the build screen. The three rectangles below are children
// of `ScrollPanel`, which moves; they share its size and pivot at their centres, so a placement of (0, h)
// puts a rectangle of height h one screen above the panel's own. The decorative band is as tall as a screen
// and scrolls in between the two.
//
// The build screen comes in from above (direction +1) and the slot screen from below (direction -1). A
// scroll never hangs: when the panel, the band or one of the two screens is destroyed before the scroll ends
// (or its tween is killed), the promise is rejected and nothing more is moved.
class ScrollTransition : public Engine::Behaviour {
public:
    static constexpr const char* kBuild = "build";
    static constexpr const char* kSlot = "slot";

    Engine::Ref<Engine::RectTransform> buildContainer;
    Engine::Ref<Engine::RectTransform> slotController;
    // The decorative band shown between the two screens while scrolling; inactive otherwise.
    Engine::Ref<Engine::RectTransform> transitionContainer;
    Engine::Ref<Engine::RectTransform> ScrollPanel;
    // Duration and ease of every scroll.
    std::shared_ptr<ScrollTransitionAnimData> animationData;

    // "build": ScrollToBuild; "slot": ScrollToSlot; any other name: an already resolved promise, and nothing
    // moves.
    Engine::Promise<> MoveTo(const std::string& screen);
    // From the slot screen to the build container, direction +1, with the band.
    Engine::Promise<> ScrollToBuild();
    // From the build container to the slot screen, direction -1, with the band.
    Engine::Promise<> ScrollToSlot();
    // Places the band (when hasTransition) and `to` beyond `from` in `direction` and tweens the panel's
    // anchored y until `to` is in view, over animationData's duration with animData's ease. At the end the
    // band is put back and deactivated (or, without the band, `from` is deactivated); `from`, `to` and the
    // panel are placed at (0, 0); the promise resolves. Rejected at once when a rectangle it needs, or the
    // animation data, is missing.
    Engine::Promise<> Scroll(Engine::RectTransform* to, Engine::RectTransform* from, float direction,
                             const std::shared_ptr<ScrollTransitionAnimData>& animData, bool hasTransition);
};

}  // namespace Tovu::UI
