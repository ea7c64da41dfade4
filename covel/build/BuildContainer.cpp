/*
 * Runs the build screen inside the container. Load makes the screen and ties its result to the
 * run's promise, Activate wakes it, and Dispose closes and destroys it. Load must come first,
 * since the other two pass over a screen that is not held.
 */
#include "covel/build/BuildContainer.h"

#include <exception>
#include <vector>

#include "core/logger/TovuException.h"
#include "covel/build/BuildController.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

void BuildContainer::Load() {
    // A screen left over from an earlier run goes first, shown or not.
    for (BuildController* old : gameObject()->GetComponentsInChildren<BuildController>(true)) {
        Engine::DestroyImmediate(old->gameObject());
    }
    controller = Engine::Ref<BuildController>();
    Engine::GameObject* screen = Engine::TemplateRegistry::Shared().Instantiate(screenTemplate, transform());
    BuildController* made =
        screen != nullptr ? screen->GetComponentInChildren<BuildController>(true) : nullptr;
    if (made == nullptr) {
        throw Core::Error::TovuException("The build screen template '" + screenTemplate +
                                         "' made no build screen");
    }
    controller = Engine::Ref<BuildController>(made);
    // The callbacks keep this run's promise, so that a late result cannot settle the promise of a
    // later run.
    const Engine::Promise<bool> run = lifeCyclePromise;
    made->Enter(data, true)
        .Then(
            [run](bool result) {
                if (run.IsPending()) {
                    run.Resolve(result);
                }
            },
            [run](const std::exception_ptr& e) {
                if (run.IsPending()) {
                    run.Reject(e);
                }
            });
}

void BuildContainer::Activate() {
    FeatureController::Activate();
    if (controller) {
        controller->Activate();
    }
}

void BuildContainer::Dispose() {
    Engine::Ref<BuildController> screen = controller;
    // Let go before Close, whose resolved promise may call back into the container.
    controller = Engine::Ref<BuildController>();
    if (!screen) {
        return;
    }
    screen->Close();
    // Callbacks run by Close may already have destroyed the screen, hence the second test.
    if (screen) {
        Engine::Destroy(screen->gameObject());
    }
}

}  // namespace Tovu::Covel
