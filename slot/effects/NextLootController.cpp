/*
 * Passes the model's current target to the view, either after a delay, at once on a later enable,
 * or on a notification. These routes meet in RefreshNextLootTarget, which remembers the target it
 * showed; that memory decides both whether the next enable waits and whether the picture is loaded
 * again.
 */
#include "slot/effects/NextLootController.h"

#include <exception>

#include "core/images/ImageExtensions.h"
#include "core/logger/TovuLogger.h"
#include "engine/tween/Tweens.h"
#include "server/dictionary/RTLNameFix.h"

namespace Tovu::Slot {

void NextLootController::OnEnable() {
    if (cachedNextLootTarget.has_value()) {
        RefreshNextLootTarget();
    } else {
        Engine::Tweens::DelayedCall(
            showDelay, [this] { RefreshNextLootTarget(); }, true)
            .SetId(kShowTweenId)
            .SetTarget(this);
    }
    if (nextLootModel != nullptr) {
        subscriptions_.Add(nextLootModel->Updated, this, &NextLootController::NextLootModelUpdated);
    }
}

void NextLootController::OnDisable() {
    Engine::Tweens::Kill(kShowTweenId);
    subscriptions_.Clear();
}

// The data passed in is ignored: the refresh reads the model's value, as it does for the delayed
// display.
void NextLootController::NextLootModelUpdated(const User::NextLootTargetData& /*data*/) {
    RefreshNextLootTarget();
}

void NextLootController::RefreshNextLootTarget() {
    // Leaving here keeps the cache empty, so a later enable still waits the delay.
    if (nextLootModel == nullptr || !nextLootView) {
        return;
    }
    const User::NextLootTargetData target = nextLootModel->value;
    nextLootView->Show(target.lootAmount, Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(target.displayName));
    const bool newPicture =
        !cachedNextLootTarget.has_value() || cachedNextLootTarget->profileImageUrl != target.profileImageUrl;
    if (newPicture && nextLootView->nextLootImage) {
        Extensions::ImageExtensions::Load(nextLootView->nextLootImage.Get(), target.profileImageUrl,
                                          placeholder)
            .Done();
    }
    // Stored only now, because the picture check above needs the address of the previous target.
    cachedNextLootTarget = target;
}

void NextLootController::OnError(const WebRequestException& e) {
    Core::Logger::TovuLogger::Error(std::make_exception_ptr(e));
}

}  // namespace Tovu::Slot
