#pragma once

#include <optional>

#include "engine/async/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/ScrollRect.h"

namespace Tovu::Core::UI {

// Brings an item of a scroll view into view: start Perform on a behaviour,
//   host->StartRoutine(CenterOnItem::Perform(covel, content, scrollRect));
// It lays the canvases out, takes d = (content's position) - (target's position), both in the scroll view's
// local space, tweens the content's anchored y to d.y over animationTime seconds (with the curve as its ease
// when one is given; 0 moves at once) and ends once that tween has completed (or died with the content).
class CenterOnItem : public Engine::Behaviour {
public:
    static Engine::Routine Perform(Engine::Transform* target, Engine::RectTransform* content,
                                   Engine::ScrollRect* scrollRect, float animationTime = 0.5f,
                                   std::optional<Engine::AnimationCurve> animationCurve = std::nullopt);
};

}  // namespace Tovu::Core::UI
