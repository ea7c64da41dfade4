/*
 * Looks up a fly destination by scanning the loaded markers at each call, and replays its tween
 * animation by id through the tween system.
 */
#include "core/ui/CollectAnimationTarget.h"

#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace Tovu::GFX {

CollectAnimationTarget* CollectAnimationTarget::GetByType(const std::string& type) {
    for (CollectAnimationTarget* marker : Engine::FindObjectsOfType<CollectAnimationTarget>()) {
        if (marker->type == type && marker->gameObject()->activeInHierarchy()) {
            return marker;
        }
    }
    return nullptr;
}

void CollectAnimationTarget::React() {
    // Inactive children are searched too; an animation with an empty id has no key to restart by
    // and counts as none.
    auto* animation = gameObject()->GetComponentInChildren<Engine::TweenAnimation>(true);
    if (animation == nullptr || animation->id.empty()) {
        return;
    }
    Engine::Tweens::Restart(Engine::TweenKey(animation->id), true);
}

}  // namespace Tovu::GFX
