/*
 * Turns a fly request into a running effect. The static entry looks up the template path for the
 * collect type, builds the template under the requested parent, gives the record to the view on
 * its root and starts the flight. Animate then settles the destination and the canvas layer and
 * leaves the movement to the subclass's ExecuteAnimation. Exceptions from the service lookup and
 * from the template builder come back as rejected promises.
 */
#include "slot/gfx/AnimatedView.h"

#include <exception>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/ui/CollectAnimationTarget.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayer.h"
#include "slot/interfaces/IRewardsService.h"

namespace Tovu::GFX {

using Core::Logger::TovuLogger;

namespace {

Engine::Promise<> CantLoad(const std::string& path) {
    return Engine::Promise<>::Rejected(
        Core::Error::TovuException("Can't load animated template at path: " + path));
}

}  // namespace

Engine::Promise<> AnimatedView::CreateAndAnimate(const AnimatedGFXData& gfxData) {
    std::shared_ptr<Rewards::IRewardsService> rewards;
    try {
        rewards = Services::ServiceLocator::Require<Rewards::IRewardsService>("rewards service");
    } catch (...) {
        // The locator's exception is passed on as it is, so the caller reads its message and type
        // unwrapped.
        return Engine::Promise<>::Rejected(std::current_exception());
    }
    const std::string path = rewards->GetResourcePathFromType(gfxData.toType);
    if (path.empty()) {
        TovuLogger::Log("Can't find animated resource path for reward type: " + gfxData.toType);
        return Engine::Promise<>::Resolved();
    }
    auto& templates = Engine::TemplateRegistry::Shared();
    if (!templates.Has(path)) {
        return CantLoad(path);
    }
    Engine::GameObject* made = nullptr;
    try {
        made = templates.Instantiate(path, gfxData.fromParent.Get());
    } catch (...) {
        // The builder's exception is handed over as a separate argument, which keeps the path at
        // the end of the message.
        return Engine::Promise<>::Rejected(Core::Error::TovuException(
            "Can't load animated template at path: " + path, std::current_exception()));
    }
    // A view on a child does not count; it has to sit on the template's root.
    AnimatedView* view = made != nullptr ? made->GetComponent<AnimatedView>() : nullptr;
    if (view == nullptr) {
        // Immediate rather than deferred, so the parent has no leftover child by the time the
        // caller gets the rejected promise.
        Engine::DestroyImmediate(made);
        return CantLoad(path);
    }
    // The record must be in place before Animate, because the subclass's flight may read it, for
    // instance for the extra data.
    view->gfxData = gfxData;
    view->targetType = gfxData.toType;
    // Played before the destination is known, so the sound is also heard when no marker turns out
    // to exist.
    rewards->PlayRewardSound(gfxData.toType);
    return view->Animate(gfxData.destroyOnComplete, gfxData.target);
}

Engine::Promise<> AnimatedView::Animate(bool destroyOnComplete,
                                        Engine::Ref<Engine::RectTransform> targetRect) {
    Engine::RectTransform* target = targetRect.Get();
    // Raw tells a target that was never given from one that has died: the dead one still has a
    // non-null Raw while Get returns null. It therefore skips the marker lookup and reaches
    // ExecuteAnimation as null.
    if (!targetType.empty() && targetRect.Raw() == nullptr) {
        CollectAnimationTarget* marker = CollectAnimationTarget::GetByType(targetType);
        if (marker == nullptr) {
            TovuLogger::Log("AnimatedView:Animate can't find target for type: " + targetType);
            // An effect with nowhere to go must not stay on the screen where it was made.
            if (destroyOnComplete) {
                Engine::Destroy(gameObject());
            }
            return Engine::Promise<>::Resolved();
        }
        target = marker->gameObject()->rectTransform();
    }
    if (auto* canvas = GetComponent<Engine::Canvas>(); canvas != nullptr && !animatedLayer.empty()) {
        canvas->set_overrideSorting(true);
        canvas->set_sortingLayerName(animatedLayer);
    }
    return ExecuteAnimation(target, destroyOnComplete);
}

void AnimatedView::TestAnimateToTarget() {
    Animate(false).Done();
}

void AnimatedView::SetSortingLayers(Engine::Transform* parent) {
    const Engine::Canvas* containing =
        parent != nullptr ? Engine::Canvas::NearestTo(parent->gameObject()) : nullptr;
    const std::string below = containing != nullptr ? containing->sortingCanvas().sortingLayerName()
                                                    : Engine::SortingLayer::kDefault;
    // With the layers Back, Default, Popups, Fx, Top and a parent inside a Popups canvas, this
    // gives Fx.
    const std::string layer = Engine::SortingLayer::NextLayerName(below);
    // The true argument takes in inactive children, so parts switched on later in the flight are
    // already on the right layer.
    for (Engine::Canvas* canvas : gameObject()->GetComponentsInChildren<Engine::Canvas>(true)) {
        canvas->set_overrideSorting(true);
        canvas->set_sortingLayerName(layer);
    }
    for (Engine::ParticleSystemRenderer* renderer :
         gameObject()->GetComponentsInChildren<Engine::ParticleSystemRenderer>(true)) {
        renderer->set_sortingLayerName(layer);
    }
}

}  // namespace Tovu::GFX
