#pragma once

#include <memory>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "covel/interfaces/ICovelService.h"
#include "covel/loot/LootAnimationData.h"
#include "engine/data/TemplateRegistry.h"

namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::Services {
class IBragService;
class IPopupService;
}  // namespace Tovu::Services
namespace Tovu::Audio {
class ISoundService;
}
namespace Tovu::Analytics::Services {
class AnalyticsDispatcher;
}
namespace Tovu::Dictionary {
class DictionaryConfig;
}
namespace Tovu::User {
class UserModel;
}

namespace Tovu::Covel {

// The template paths of the loot screens and of the defender they show.
struct LootScreenPaths {
    static constexpr const char* Screen = "LootScreen";
    static constexpr const char* SuperScreen = "SuperLoot";
    static constexpr const char* Defender = "LootDefender";
};

// The object names scripted runs press and tests look up.
struct LootScreenNames {
    static constexpr const char* SpinButton = "LootSpinButton";
    static constexpr const char* BottomBar = "LootBottomBar";
    static constexpr const char* Wheel = "LootWheel";
    static constexpr const char* WheelPointer = "LootWheelPointer";
    static constexpr const char* BetMultiBadge = "LootBetMultiBadge";
    static constexpr const char* PressToStart = "LootPressToStart";
    static constexpr const char* LootAmountContainer = "LootAmountContainer";
    static constexpr const char* LootSum = "LootSum";
    static constexpr const char* SuperBar = "SuperLootBar";
    static constexpr const char* CovelContainer = "LootCovelContainer";
    static constexpr const char* CoinsLayer = "LootCoinsLayer";
    static constexpr const char* Defender = "LootDefender";
};

// What the composition root hands the loot screens. A service left null is read from the service locator
// when the screen wakes.
struct LootScreenWiring {
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Services::ICovelService> covelService;
    std::shared_ptr<Services::IPopupService> popupService;
    std::shared_ptr<Audio::ISoundService> soundService;
    std::shared_ptr<Services::IBragService> bragService;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> analytics;
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
};

// The timings the screens are made with.
std::shared_ptr<LootAnimationData> DefaultLootAnimationData();

// Registers the ordinary loot screen ("LootScreen"), the super loot screen ("SuperLoot") and the defender
// ("LootDefender"), together with the loot summary popups (whose brag button the screens hear). Each screen
// fills its parent (laid out for 540 x 960): the target's covel in the upper half under the target bar, and
// in the lower half a panel with the wheel (one coloured segment per wheel fraction with its percentage,
// the pointer at the top), the round "LootSpinButton" at the wheel's hub, the "Win x{0}" badge, the loot
// sum with its coin and "PRESS TO START"; the coins fly from the covel to the loot sum. The super screen
// adds the spins-left bar and the looter pet. Both report themselves to analytics as the screen "loot".
void RegisterLootScreenTemplates(const LootScreenWiring& wiring,
                                 Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Covel
