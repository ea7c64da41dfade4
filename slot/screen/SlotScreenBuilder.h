#pragma once

#include <functional>
#include <memory>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/IntVar.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "server/dictionary/DictionaryConfig.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Services::API {
class ApiService;
}
namespace Tovu::User {
class UserModel;
class NextLootModel;
}  // namespace Tovu::User

namespace Tovu::Slot {

class SlotController;
class SlotView;
class SpinButtonController;
class SpinsController;

// The channels, values and services the slot screen is wired to. The game scene takes them from the shared
// assets; a test hands in its own.
struct SlotScreenWiring {
    std::shared_ptr<Core::Events::GameEvent> requestSpinEvent;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<Core::Events::GameEventArg> attackEvent;
    std::shared_ptr<Core::Events::GameEventArg> lootEvent;
    std::shared_ptr<Core::Events::GameEvent> userDataUpdated;
    // Spins above the maximum arrived (with their "+<n>"); none: no announcement under the balance.
    std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::CounterVar> pendingActionsCount;
    std::shared_ptr<Core::IntVar> betMultiplier;
    std::shared_ptr<Core::BoolVar> autoSpin;
    std::shared_ptr<Core::BoolVar> isSpinning;
    std::shared_ptr<Core::IntVar> visibleShields;
    std::shared_ptr<Core::BoolVar> sfxOn;
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
    // The next loot target shown under the reels; none: no display.
    std::shared_ptr<User::NextLootModel> nextLootModel;
    // Whether the player has seen the multi-bet tip; unset: the super-bet tooltip never shows.
    std::function<bool()> didSeeMultiBet;
    // Null: the reels and effects take the registered sound service.
    std::shared_ptr<Audio::ISoundService> soundService;
};

// What the builder made, for the caller that wires it further.
struct SlotScreen {
    Engine::GameObject* root = nullptr;
    SlotController* controller = nullptr;
    SlotView* view = nullptr;
    SpinButtonController* spinButton = nullptr;
    SpinsController* spinsBar = nullptr;
};

// Builds the slot screen under `parent` (a rectangle on a canvas, which it fills): the background (the
// counters with their fly destinations are the top bar's), the reels, the next loot target, the spin
// button ("SpinButton": a tap asks for a spin, holding it turns auto-spin on), the spin balance bar, the
// dark mask, the coin fountain and the
// slot controller bound to the request-spin channel. A bet multiplier below 1 becomes 1 (the smallest bet).
// The reels are prepared (SlotController::Init without a result) once the screen is built.
SlotScreen BuildSlotScreen(Engine::Transform* parent, const SlotScreenWiring& wiring);

}  // namespace Tovu::Slot
