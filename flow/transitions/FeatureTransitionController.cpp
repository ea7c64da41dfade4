/*
 * Creates, continues and removes the load animation that covers a transition. StartLoadAnimation
 * picks a template, instantiates it and keeps the result in transitionView, which
 * ContinueTransitionAnimation needs and DestroyView empties. A template that is absent, fails or
 * is unsuitable gives a rejected promise, and Cleanup ends the transition in either case.
 */
#include "flow/transitions/FeatureTransitionController.h"

#include <utility>

#include "engine/base/Exception.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "flow/transitions/PlayerVsPlayerView.h"

namespace Tovu::Transitions {

using Engine::GameObject;
using Engine::Promise;

std::string FeatureTransitionController::TemplatePath(bool isAttack) const {
    return isAttack ? attackAnimationTemplatePath : lootAnimationTemplatePath;
}

Promise<> FeatureTransitionController::StartLoadAnimation(bool isAttack, Engine::Transform* parent,
                                                          const TransitionData& data) {
    // Activated first because the animation ends up under this object and its hold wait is
    // abandoned on deactivation; after a rejection this object stays active until Cleanup.
    gameObject()->SetActive(true);
    DestroyView();
    const std::string path = TemplatePath(isAttack);
    GameObject* object = nullptr;
    try {
        object =
            Engine::TemplateRegistry::Shared().Instantiate(path, parent != nullptr ? parent : transform());
    } catch (...) {
        return Promise<>::Rejected(std::current_exception());
    }
    if (object == nullptr) {
        return Promise<>::Rejected(Engine::KeyNotFoundException(
            "FeatureTransitionController: no load animation template at \"" + path + "\""));
    }
    auto* animation = object->GetComponent<FeatureTransitionAnimation>();
    if (animation == nullptr) {
        // Destroyed at once, so no stray object is left under the parent when the caller gets the
        // rejection.
        Engine::DestroyImmediate(object);
        return Promise<>::Rejected(
            Engine::InvalidOperationException("FeatureTransitionController: the template at \"" + path +
                                              "\" has no FeatureTransitionAnimation"));
    }
    transitionView = Engine::Ref<FeatureTransitionAnimation>(animation);
    object->transform()->SetParent(transform(), true);
    if (auto* players = object->GetComponentInChildren<PlayerVsPlayerView>(true)) {
        players->Set(data);
    }
    return animation->EntryAnimation();
}

Promise<> FeatureTransitionController::ContinueTransitionAnimation(std::function<void()> onTransitionAction) {
    if (!transitionView) {
        return Promise<>::Rejected(Engine::InvalidOperationException(
            "FeatureTransitionController: no load animation is running to continue"));
    }
    return transitionView->ContinueAnimation(std::move(onTransitionAction));
}

void FeatureTransitionController::Cleanup() {
    // Deactivating first rejects the waits still pending, before the object itself goes.
    gameObject()->SetActive(false);
    DestroyView();
}

void FeatureTransitionController::DestroyView() {
    if (FeatureTransitionAnimation* view = transitionView.Get()) {
        Engine::Destroy(view->gameObject());
    }
    // Destroy may take effect only later, so the reference is dropped here and a following
    // continue finds no animation.
    transitionView.Reset();
}

}  // namespace Tovu::Transitions
