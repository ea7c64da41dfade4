#include "core/ui/UIAnimatedItem.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenComponents.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {

namespace {
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

int UIAnimatedItem::PlayTweenAnimation(const std::string& id) {
    Engine::Tweens::Rewind(Engine::TweenKey(id), true);
    // The authored tweens of this item; one that was killed after completing is made again.
    return Engine::TweenComponents::Play(gameObject(), id);
}

void UIAnimatedItem::Show() {
    if (visible) {
        return;
    }
    visible = true;
    gameObject()->SetActive(true);
    PlayTweenAnimation(idShow);
}

Engine::Promise<> UIAnimatedItem::Hide() {
    visible = false;
    Engine::Promise<> previous = lifecyclePromise;
    lifecyclePromise = Engine::Promise<>();
    if (previous.IsPending()) {
        // Its caller waits for the item to be hidden, which is now when this hide ends.
        lifecyclePromise.Done([previous] {
            if (previous.IsPending()) {
                previous.Resolve();
            }
        });
    }
    Engine::Promise<> promise = lifecyclePromise;
    if (PlayTweenAnimation(idHide) == 0) {
        // Nothing would ever call back.
        OnHideComplete();
    }
    return promise;
}

void UIAnimatedItem::React() {
    PlayTweenAnimation(idReact);
}

void UIAnimatedItem::OnHideComplete() {
    Engine::Tweens::Rewind(Engine::TweenKey(idHide), true);
    gameObject()->SetActive(false);
    if (lifecyclePromise.IsPending()) {
        lifecyclePromise.Resolve();
    }
}

void UIAnimatedItem::SetTweensIds() {
    const std::string& name = gameObject()->name();
    idShow = "In_" + name;
    idHide = "Out_" + name;
    idReact = "Shake_" + name;
    for (Engine::TweenAnimation* tween :
         gameObject()->GetComponentsInChildren<Engine::TweenAnimation>(true)) {
        tween->target = gameObject();
        // Named first, so that an "Out" tween is known as this item's hide on the first run.
        if (!EndsWith(tween->id, name)) {
            tween->id += "_" + name;
        }
        if (tween->id.find(idHide) != std::string::npos &&
            !tween->onComplete.Contains(this, &UIAnimatedItem::OnHideComplete)) {
            tween->onComplete.Add(this, &UIAnimatedItem::OnHideComplete);
        }
        if (tween->hasWoken()) {
            tween->CreateTween();
        }
    }
}

void UIAnimatedItem::OnDisable() {
    visible = false;
}

}  // namespace Tovu::UI
