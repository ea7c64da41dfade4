#pragma once

#include <memory>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/variables/CounterVar.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/base/Math.h"
#include "engine/data/TemplateRegistry.h"

namespace Tovu::Engine {
class GameObject;
class Transform;
}  // namespace Tovu::Engine
namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::User {
class CovelConfig;
class UserModel;
}  // namespace Tovu::User

namespace Tovu::Covel {

// The template paths of the build screen and of the views it makes.
struct BuildScreenPaths {
    // The whole screen: its root carries the BuildController.
    static constexpr const char* Screen = "Screens/BuildScreen";
    // The view over a finished covel (a CovelCompleteController).
    static constexpr const char* CovelCompleteView = "CovelCompleteView";
    // The title ribbon of a finished super covel.
    static constexpr const char* CovelRibbon = "covelRibbon";
};

// The object names scripted runs press and tests look up.
struct BuildScreenNames {
    static constexpr const char* BackToSlotsButton = "BackToSlotsButton";
    static constexpr const char* BuildModeButton = "BuildModeButton";
    static constexpr const char* AvailableUpgradesBadge = "AvailableUpgradesBadge";
    static constexpr const char* NextCovelButton = "NextCovelButton";
    static constexpr const char* BragButton = "BragButton";
};

// What the composition root hands the build screen: the shared channels, values and services. The game
// scene takes them from the shared assets; a test hands in its own.
struct BuildScreenWiring {
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBarEvent;
    // The user-interface action channel: "BackToSlotsButton" raises "Spin" on it.
    std::shared_ptr<Core::Events::GameEventArg> uiActionEvent;
    // The player block changed: the build-available badge recounts.
    std::shared_ptr<Core::Events::GameEvent> userDataUpdated;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::CounterVar> pendingActionsCount;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Services::ICovelService> covelService;
};

// Registers the build screen ("Screens/BuildScreen"), the covel-complete view ("CovelCompleteView") and the
// super covel's ribbon ("covelRibbon"), together with the templates and asset kinds of the covel view and
// the build controls they are made of. The screen fills its parent (laid out for 540 x 960): the covel view
// in the buildings layout, the attackers' portraits, the upgrade buttons and build menus over the buildings,
// "BackToSlotsButton" (bottom left) and "BuildModeButton" (bottom right) with its
// "AvailableUpgradesBadge"; it reports itself to analytics as the screen "build".
void RegisterBuildScreenTemplates(const BuildScreenWiring& wiring,
                                  Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

// The current covel's progress bar ("CovelProgress", a CovelProgressView over a horizontal fill) under
// `parent`: it shows how far the covel is built each time it is shown, so it belongs on a screen the player
// comes back to, such as the slot screen.
Engine::GameObject* BuildCovelProgressBar(Engine::Transform* parent, std::shared_ptr<User::CovelConfig> covel,
                                          Engine::Vec2 size);

}  // namespace Tovu::Covel
