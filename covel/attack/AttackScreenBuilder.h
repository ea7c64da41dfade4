#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "engine/async/Promise.h"
#include "engine/data/TemplateRegistry.h"

namespace Tovu::Services {
class ICovelService;
class IPopupService;
class IBragService;
}  // namespace Tovu::Services
namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::User {
class UserModel;
}
namespace Tovu::Managers {
class UserManager;
}
namespace Tovu::Audio {
class ISoundService;
}
namespace Tovu::Haptics {
class IHapticsService;
}
namespace Tovu::Analytics::Services {
class AnalyticsDispatcher;
}
namespace Tovu::Dictionary {
class DictionaryConfig;
}

namespace Tovu::Covel {

// The template paths of the attack screen and of the controls it makes.
struct AttackScreenPaths {
    // The whole screen: its root carries the AttackController (AttackContainer's default templatePath).
    static constexpr const char* Screen = "AttackScreen";
    // One target button (an AttackTargetButton over a crosshair).
    static constexpr const char* TargetButton = "AttackTargetButton";
};

// The object names scripted runs press and tests look up.
struct AttackScreenNames {
    static constexpr const char* RevengeButton = "RevengeButton";
    // On the screen but switched off until the social popups it opens are in the game.
    static constexpr const char* FriendsButton = "FriendsButton";
    static constexpr const char* TopBar = "AttackTopBar";
    static constexpr const char* MultiplierBadge = "MultiplierBadge";
    static constexpr const char* TargetName = "TargetName";
    static std::string TargetButton(const std::string& type) { return "AttackTargetButton_" + type; }
};

// What the composition root hands the attack screen: the shared channels, models and services. The game
// scene takes them from the shared assets and the service locator; a test hands in its own.
struct AttackScreenWiring {
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<Core::Events::GameEventArg> startLoadingEvent;
    std::shared_ptr<Core::Events::GameEventArg> endLoadingEvent;
    std::shared_ptr<Core::Events::GameEventArg> screenShakeEvent;
    // Null: not raised.
    std::shared_ptr<Core::Events::GameEvent> fireEvent;
    std::shared_ptr<Core::Events::GameEvent> exitAttackEvent;
    // Raised by the summary popups' brag button; null: the screens and popups registered here share one of
    // their own.
    std::shared_ptr<Core::Events::GameEvent> bragEvent;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Services::ICovelService> covelService;
    std::shared_ptr<Services::IPopupService> popupService;
    std::shared_ptr<Audio::ISoundService> soundService;
    std::shared_ptr<Haptics::IHapticsService> hapticsService;
    // Null: the registered one, looked up when the screen wakes.
    std::shared_ptr<Services::IBragService> bragService;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> analytics;
    // The texts of the top bar and the popups; null: their authored texts.
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
    // The Facebook check of the friends button: the sign-in state and the connect flow come from the user
    // manager, the friends permission from the Facebook token. Each function set here wins over those.
    std::shared_ptr<Managers::UserManager> userManager;
    std::function<bool()> isFacebookLoggedIn;
    std::function<bool()> hasUserFriendsPermission;
    std::function<Engine::Promise<bool>()> connectWithFacebook;
    // The current covel pack and the switch to another covel's buildings pack; unset: the covel assets
    // service's (see AttackController).
    std::function<std::string()> currentCovelBundleId;
    std::function<Engine::Promise<>(const std::string&, const std::string&)> loadCovelBuildings;
};

// Registers the attack screen ("AttackScreen") and its target button ("AttackTargetButton"), with the
// templates of the popups it opens, the covel view's parts and the attacking layout's parts. The screen fills
// its parent (laid out for 540 x 960): the target's covel view with the attackers' portraits, a crosshair
// button over each attackable building, the top bar (the target's round picture, "ATTACK <name>!" and the
// "x<multiplier>" badge above 1), "RevengeButton" (bottom right), "FriendsButton" (bottom left, switched off)
// and the attacking layout with the attacker's pet for a super attack; it reports itself to analytics as the
// screen "attack".
void RegisterAttackScreenTemplates(const AttackScreenWiring& wiring,
                                   Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Covel
