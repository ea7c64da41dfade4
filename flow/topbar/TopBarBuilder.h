#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "core/variables/IntVar.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "server/models/ScreenStateData.h"
#include "server/models/UserModel.h"

namespace Tovu::UI {

class TopBarController;
namespace Menu::TopBar {
class ShieldPanel;
}

// What the top bar is wired to. The game scene takes these from the shared assets (the screen state, the
// player, "Variables/VisibleShields", "Events/ExtraSpinsEvent"); a test hands in its own.
struct TopBarWiring {
    std::shared_ptr<User::ScreenStateData> screenState;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::IntVar> visibleShields;
    // Optional: where the shield panel announces shields above the maximum ("+2").
    std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent;
};

// What the builder made, for the caller that wires it further (the channels of the screen switches, the
// store popup's ToggleOverPopup, the listener that hides and shows the whole bar).
struct TopBar {
    // The bar's canvas object, with the controller.
    Engine::GameObject* root = nullptr;
    // The safe area of the screen, which holds the strip and its items.
    Engine::Transform* container = nullptr;
    TopBarController* controller = nullptr;
    Menu::TopBar::ShieldPanel* shieldPanel = nullptr;
    // The items the screens choose from.
    Engine::GameObject* gold = nullptr;
    Engine::GameObject* spins = nullptr;
    Engine::GameObject* shields = nullptr;
};

// The top bar's screens and what each shows: the slot screen shows gold, spins and shields; the build
// screen, the map, the store and the album lobby gold and spins; an attack and a loot the gold.
struct TopBarScreens {
    static constexpr const char* Slot = "slot";
    static constexpr const char* Build = "build";
    static constexpr const char* Map = "map";
    static constexpr const char* Attack = "attack";
    static constexpr const char* Loot = "loot";
    static constexpr const char* Store = "store";
    static constexpr const char* CollectiblesLobby = "collectibles_lobby";
};

// Builds the game scene's top bar under `parent` (a rectangle on the game canvas that fills the screen,
// normally the canvas itself): its own canvas over the parent, sorting above the screens and below the dark
// mask, and over the popups while the store popup asks for it; in it the container, fitted to the device's
// safe area, and along the container's top edge an 80-unit strip with, from left to right:
//  - "GoldCounter": the coin and the player's gold as a running number; the coin is the fly destination
//    "TopBarGold", the counter lifts with the highlight "TopBarGold";
//  - "SpinsCounter": the spin icon and the spin count; the icon is the destination "Spins", "SpinsBar" and
//    "TopBarSpins", the counter lifts with "Spins";
//  - "Shields": the shield panel with three slots (destinations "Shield1" to "Shield3", the row "Shields",
//    highlight "Shields"), the infinite-shields badge and the extra animation past the maximum.
// Each item pops in when a screen shows it (a UIAnimatedItem with an "In_" tween). Every item starts
// visible, so the bar shows the slot screen's items before the screen state first changes.
TopBar BuildTopBar(Engine::Transform* parent, const TopBarWiring& wiring);

}  // namespace Tovu::UI
