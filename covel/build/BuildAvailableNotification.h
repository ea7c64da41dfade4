#pragma once

#include <functional>
#include <memory>

#include "core/variables/LongVar.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "server/models/UserModel.h"

namespace Tovu::Covel {

// The badge that tells how many buildings of the current covel the player can afford to upgrade now. It shows
// the count while it is above 0, draws the covel's own indicator icon from the current buildings pack, and
// plays "highlight" when the count changes (never on its first count: a badge that appears is not news).
class BuildAvailableNotification : public Engine::Behaviour {
public:
    // The picture of the current covel's buildings pack that the badge shows as its icon.
    static constexpr const char* IconPath = "BuildIndicatorIcon";
    static constexpr const char* kIconMissing = "Icon For build indication is not found in bundle";
    static constexpr const char* kHighlightTrigger = "highlight";

    using IconLoader = std::function<Engine::Promise<std::shared_ptr<Engine::Sprite>>()>;

    // ---- Set with the badge.
    std::shared_ptr<User::UserModel> userModel;
    // The count; its parent object is the badge that shows and hides.
    Engine::Ref<Engine::Text> upgradeCountBadge;
    Engine::Ref<Engine::Animator> animator;
    // The player's gold: the count is refreshed on every update while the badge is enabled.
    std::shared_ptr<Core::LongVar> gold;
    // Where the icon is made.
    Engine::Ref<Engine::Transform> buildIndicatorIconHolder;
    // How the icon's picture is had; unset: IconPath from the current covel's buildings pack.
    IconLoader loadIcon;

    // ---- Run-time state.
    // The count last shown; -1 before the first refresh.
    int availableBuildingsCount = -1;

    // The player block changed: the count is refreshed.
    void OnUserDataUpdated();
    // Recounts; a changed count is shown (and highlighted unless it is the first).
    void RefreshCount();

    // The icon made from the last picture; null until one arrives.
    Engine::GameObject* mainIcon() const { return mainIcon_.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadIcon();
    void OnGoldUpdated(std::int64_t);

    Engine::Ref<Engine::GameObject> mainIcon_;
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Covel
