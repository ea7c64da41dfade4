/*
 * Keeps the badge's count and icon current while it is enabled. Enabling loads the icon, counts at
 * once and subscribes to the gold; from then on gold updates and the user-data hook both end in
 * RefreshCount, which touches the text, the badge and the animator only when the number has
 * changed. The icon takes its own path, so its failure is logged and leaves the count working.
 */
#include "covel/build/BuildAvailableNotification.h"

#include <string>
#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "covel/views/PackSprites.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

void BuildAvailableNotification::OnEnable() {
    LoadIcon();
    RefreshCount();
    if (gold) {
        subscriptions_.Add(gold->Updated, this, &BuildAvailableNotification::OnGoldUpdated);
    }
}

void BuildAvailableNotification::OnDisable() {
    subscriptions_.Clear();
}

void BuildAvailableNotification::OnUserDataUpdated() {
    RefreshCount();
}

void BuildAvailableNotification::OnGoldUpdated(std::int64_t) {
    RefreshCount();
}

void BuildAvailableNotification::LoadIcon() {
    Engine::Promise<std::shared_ptr<Engine::Sprite>> load;
    try {
        // A loader that throws at once becomes a rejected promise, so both kinds of failure reach
        // the same Catch below.
        load = loadIcon ? loadIcon() : PackSprites::LoadBuildingsSprite(IconPath);
    } catch (...) {
        load = Engine::Promise<std::shared_ptr<Engine::Sprite>>::Rejected(std::current_exception());
    }
    // The picture may arrive after the badge is gone, so the callback holds a Ref and tests it.
    Engine::Ref<BuildAvailableNotification> self(this);
    load.Then([self](const std::shared_ptr<Engine::Sprite>& sprite) {
            if (!sprite) {
                throw Core::Error::TovuException(kIconMissing);
            }
            if (!self || !self->buildIndicatorIconHolder) {
                return;
            }
            // Each enabling loads again, so the earlier icon goes before the new one is made.
            if (self->mainIcon_) {
                Engine::Destroy(self->mainIcon_.Get());
            }
            Engine::Image* icon =
                Engine::UiFactory::CreateImage(IconPath, self->buildIndicatorIconHolder.Get(), sprite->size(),
                                               Engine::Color::White(), sprite);
            icon->set_raycastTarget(false);
            self->mainIcon_ = Engine::Ref<Engine::GameObject>(icon->gameObject());
        })
        .Catch(
            [](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Build indicator icon")); });
}

void BuildAvailableNotification::RefreshCount() {
    if (!userModel) {
        return;
    }
    const int count = userModel->UpgradableBuildingsCount();
    if (count == availableBuildingsCount) {
        return;
    }
    const int previous = availableBuildingsCount;
    availableBuildingsCount = count;
    if (upgradeCountBadge) {
        upgradeCountBadge->set_text(std::to_string(count));
        if (Engine::Transform* badge = upgradeCountBadge->transform()->parent()) {
            badge->gameObject()->SetActive(count > 0);
        }
    }
    // Going from -1 to 1 is the first count and stays quiet; going from 1 to 2 fires the trigger.
    if (previous >= 0 && animator) {
        animator->SetTrigger(kHighlightTrigger);
    }
}

}  // namespace Tovu::Covel
