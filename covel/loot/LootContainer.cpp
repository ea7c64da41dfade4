/*
 * Makes one loot screen per run and ties the screen's outcome to the promise of the feature. Load
 * builds and enters the screen, Activate passes the call on, and Dispose drops the screen. Both
 * the screen's result and Dispose can settle the promise, so each checks that it is still pending
 * first.
 */
#include "covel/loot/LootContainer.h"

#include <exception>

#include "core/logger/TovuException.h"
#include "covel/loot/LootController.h"
#include "engine/base/Exception.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

void LootContainer::Load() {
    // A screen left over from an earlier run goes first.
    for (LootController* old : gameObject()->GetComponentsInChildren<LootController>(true)) {
        Engine::DestroyImmediate(old->gameObject());
    }
    lootController = Engine::Ref<LootController>();
    // Any type other than kSuperLootType gets the ordinary screen.
    const std::string& path = data.type == kSuperLootType ? superlootTemplatePath : lootTemplatePath;
    Engine::GameObject* screen = Engine::TemplateRegistry::Shared().Instantiate(path, transform());
    LootController* made = screen != nullptr ? screen->GetComponentInChildren<LootController>(true) : nullptr;
    if (made == nullptr) {
        // A template without a LootController may still have made objects, which are removed
        // before the throw.
        if (screen != nullptr) {
            Engine::DestroyImmediate(screen);
        }
        throw Core::Error::TovuException("The loot screen template '" + path + "' made no loot screen");
    }
    lootController = Engine::Ref<LootController>(made);
    // The callbacks hold this run's promise rather than the container, so a late result cannot
    // settle a later run.
    const auto run = lifeCyclePromise;
    made->Enter(data, waitForActivation)
        .Then(
            [run](const std::vector<Rewards::ClaimedReward>& rewards) {
                if (run.IsPending()) {
                    run.Resolve(rewards);
                }
            },
            [run](const std::exception_ptr& e) {
                if (run.IsPending()) {
                    run.Reject(e);
                }
            });
}

void LootContainer::Activate() {
    FeatureController::Activate();
    if (lootController) {
        lootController->Activate();
    }
}

void LootContainer::Dispose() {
    // The field is cleared before the screen is destroyed, so lootController is already null while
    // the object goes. A second call finds neither a screen nor a pending promise and does
    // nothing.
    Engine::Ref<LootController> screen = lootController;
    lootController = Engine::Ref<LootController>();
    if (screen) {
        Engine::Destroy(screen->gameObject());
    }
    // Whoever still waits on a raid whose screen is gone goes on.
    if (lifeCyclePromise.IsPending()) {
        lifeCyclePromise.Reject(
            Engine::OperationCanceledException("The loot screen was closed before the raid ended"));
    }
}

}  // namespace Tovu::Covel
