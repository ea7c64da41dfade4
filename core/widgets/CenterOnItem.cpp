/*
 * Measures where the content and the target stand inside the scroll view, then moves the content
 * by a tween and waits for it. Nothing limits the result to the scrollable range.
 */
#include "core/widgets/CenterOnItem.h"

#include "engine/base/Exception.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenWaits.h"
#include "engine/ui/Canvas.h"

namespace Tovu::Core::UI {

Engine::Routine CenterOnItem::Perform(Engine::Transform* target, Engine::RectTransform* content,
                                      Engine::ScrollRect* scrollRect, float animationTime,
                                      std::optional<Engine::AnimationCurve> animationCurve) {
    if (target == nullptr || content == nullptr || scrollRect == nullptr) {
        throw Engine::NullReferenceError("CenterOnItem.Perform needs a target, a content and a scroll view");
    }
    // Pending layout would leave old positions, so it is brought up to date before measuring.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::Transform* view = scrollRect->transform();
    const Engine::Vec3 contentAt = view->InverseTransformPoint(content->position());
    const Engine::Vec3 targetAt = view->InverseTransformPoint(target->position());
    // This is the final anchored y, not a step added to the present one: content at 0 and target
    // at -300 give 300.
    const float y = contentAt.y - targetAt.y;
    Engine::Tween tween = Engine::TransformTweens::AnchorPosY(content, y, animationTime);
    if (animationCurve) {
        tween.SetEase(*animationCurve);
    }
    // The content is not touched after this wait: the tween dies with it.
    co_await Engine::WaitForCompletion(tween);
}

}  // namespace Tovu::Core::UI
