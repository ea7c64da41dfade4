#pragma once

#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"

namespace Tovu::UI {

// A progress bar drawn by its width: a progress from 0 to 1 is a width of maxWidth × progress; the height is
// left as it is. Without its rectangle nothing moves. Main thread only.
class ValueProgressView : public Engine::Behaviour {
public:
    float defaultAnimTime = 1;
    float maxWidth = 800;
    Engine::Ease fillEase = Engine::Ease::InOutSine;
    // Left unset: the bar's own, taken when the view wakes.
    Engine::Ref<Engine::RectTransform> rectTransform;

    // The width for `targetProgress`, at once.
    void Set(float targetProgress);
    // The width runs to the one for `targetProgress` over `animTime` seconds (a negative time means
    // defaultAnimTime) with fillEase: from 0 with `refresh`, else from the width it has. The routine ends
    // when the tween completes (or dies with the rectangle).
    Engine::Routine AnimateProgress(float targetProgress, bool refresh, float animTime);

protected:
    void Awake() override;
};

}  // namespace Tovu::UI
