#pragma once

#include <functional>
#include <memory>

#include "core/text/TextSprite.h"
#include "core/variables/BoolVar.h"
#include "core/variables/IntVar.h"
#include "core/widgets/TextTooltip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "server/models/SpinConfig.h"
#include "slot/betmultiplier/AllWinsRibbon.h"
#include "slot/betmultiplier/BetMultiplierController.h"
#include "slot/betmultiplier/IBetMultiplierConfig.h"

namespace Tovu::Slot {

// What the bet button is wired to. The slot screen takes the values from the player model and the shared
// assets; a test hands in its own.
struct BetButtonWiring {
    // Null: a BetMultiplier::BetMultiplierConfig (remote configuration "bet_steps", else the built-in steps).
    std::shared_ptr<BetMultiplier::IBetMultiplierConfig> config;
    // The player model's betMaxStep and spin balance.
    std::shared_ptr<Core::IntVar> betMaxStep;
    std::shared_ptr<User::SpinConfig> spinConfig;
    // The shared multiplier, spinning and auto-spin flags of the slot.
    std::shared_ptr<Core::IntVar> betMultiplier;
    std::shared_ptr<Core::BoolVar> isSpinning;
    std::shared_ptr<Core::BoolVar> autoSpin;
    // Null: a flag of the button's own.
    std::shared_ptr<Core::BoolVar> isSuperBetOn;
    // Whether the player has seen the multi-bet tip (Ftue::FtueManager::DidSeeMultiBet); unset: the super bet
    // tooltip never shows.
    std::function<bool()> didSeeMultiBet;
    // Where the all-wins ribbon goes; null: beside the button, under `parent`.
    Engine::Transform* ribbonParent = nullptr;
};

// What the builder made, for the caller that places and wires it further.
struct BetButton {
    // "MultiBetButton": the "Art/Buttons/Bet" picture (a plain purple box while the art is missing) with the
    // controller and the canvas group that hides it; at the centre of `parent` until placed.
    Engine::Button* button = nullptr;
    BetMultiplierController* controller = nullptr;
    // "MultiplierText" under the button: "bet##<multiplier>", the marker drawn as the inline icon.
    Core::TextSprite* label = nullptr;
    // "SuperBet": the badge over the button while super bet is on.
    Engine::GameObject* superBetImage = nullptr;
    // "SuperBetTooltip" above the button: "Super bet up to x<lastMaxBet>", until a tap (3 s under auto-spin).
    UI::TextTooltip* superBetTooltip = nullptr;
    // "AllWinsRibbon": "ALL WINS x<multiplier>" (Core::UI::BetMultiplierRibbon on the shared multiplier),
    // shown by presses that choose a bet above x1; hidden at first, at the centre of its parent until placed.
    AllWinsRibbon* allWinsRibbon = nullptr;
};

// Builds the bet button under `parent` (a rectangle on a canvas) and the all-wins ribbon, inside a build
// scope of its own, so the controller wakes with every field set: it reads the steps, chooses the first one
// and writes the shared multiplier then.
BetButton BuildBetButton(Engine::Transform* parent, const BetButtonWiring& wiring);

}  // namespace Tovu::Slot
