/*
 * Hosts one attack screen at a time and links its run to the container's own promise. Load clears
 * old screens, makes a new one and enters it; Activate passes activation on to it; Dispose lets go
 * of it and destroys its object. Once the screen's run settles, the result is passed on first and
 * the screen is disposed after that.
 */
#include "covel/attack/AttackContainer.h"

#include <exception>

#include "core/logger/TovuException.h"
#include "covel/attack/AttackController.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

using ClaimedRewards = std::vector<Rewards::ClaimedReward>;

void AttackContainer::Load() {
    if (isFtueComplete && !isFtueComplete()) {
        return;
    }
    // A screen left over from an earlier run goes first.
    for (AttackController* old : gameObject()->GetComponentsInChildren<AttackController>(true)) {
        Engine::DestroyImmediate(old->gameObject());
    }
    // Cleared before the new screen is made, so a failure below leaves no reference to the old
    // one.
    controller = Engine::Ref<AttackController>();
    Engine::GameObject* screen = Engine::TemplateRegistry::Shared().Instantiate(templatePath, transform());
    AttackController* made =
        screen != nullptr ? screen->GetComponentInChildren<AttackController>(true) : nullptr;
    if (made == nullptr) {
        if (screen != nullptr) {
            Engine::DestroyImmediate(screen);
        }
        throw Core::Error::TovuException("The attack screen template '" + templatePath +
                                         "' made no attack screen");
    }
    controller = Engine::Ref<AttackController>(made);
    // The handlers hold this run's promise and screen rather than the container, so they stay with
    // this run even if controller has since been cleared or replaced.
    const Engine::Promise<ClaimedRewards> run = lifeCyclePromise;
    Engine::Ref<AttackController> screenRef = controller;
    made->Enter(data, waitForActivation)
        .Then(
            [run](const ClaimedRewards& rewards) {
                if (run.IsPending()) {
                    run.Resolve(rewards);
                }
            },
            [run](const std::exception_ptr& e) {
                if (run.IsPending()) {
                    run.Reject(e);
                }
            })
        .Finally([screenRef] {
            if (screenRef) {
                screenRef->Dispose();
            }
        });
}

void AttackContainer::Activate() {
    FeatureController::Activate();
    if (controller) {
        controller->Activate();
    }
}

void AttackContainer::Dispose() {
    // Emptying the member first means that a second Dispose finds nothing to destroy.
    Engine::Ref<AttackController> screen = controller;
    controller = Engine::Ref<AttackController>();
    if (screen) {
        Engine::Destroy(screen->gameObject());
    }
}

}  // namespace Tovu::Covel
