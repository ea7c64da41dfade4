/*
 * Plays the entrance of a blocked loot's defender. The constructor ties the animation event to
 * DropDown, which shows the figure and starts a tween on it; the tween carries this object as its
 * id, so that OnDestroy can stop it.
 */
#include "covel/loot/LootDefenderView.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {

LootDefenderView::LootDefenderView() {
    OnAnimationEvent(kDropDownEvent, [this] { DropDown(); });
}

void LootDefenderView::OnDestroy() {
    Engine::Tweens::Kill(this);
}

void LootDefenderView::DropDown() {
    if (!figure) {
        return;
    }
    figure->gameObject()->SetActive(true);
    const Engine::Vec2 rest(0, 0);
    // Starts dropHeight above the resting place, so the first visible frame is already up there.
    figure->set_anchoredPosition(Engine::Vec2(0, dropHeight));
    // The tween holds a Ref and tests it on each use, because the figure may be destroyed before
    // the drop ends.
    Engine::Ref<Engine::RectTransform> moving = figure;
    Engine::Tweens::To<Engine::Vec2>(
        [moving] { return moving ? moving->anchoredPosition() : Engine::Vec2(); },
        [moving](Engine::Vec2 at) {
            if (moving) {
                moving->set_anchoredPosition(at);
            }
        },
        rest, kDropSeconds)
        .SetEase(Engine::Ease::OutBounce)
        .SetId(this);
}

}  // namespace Tovu::Covel
