#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"

namespace Tovu::Slot {
class SlotController;
}

namespace Tovu::App {

class TraceWriter;

// For scripted runs (--autospin N): presses the spin button as a player would, N times, each once the slot is
// idle (no spin running or pending, no popup open), and quits the game when the last spin has settled. A
// press the slot refuses (the balance no longer covers the bet) ends the run early, traced as
// {"event": "autospin_stopped", "reason": "refused"}.
//
// A spin that opens the attack or the loot screen is played through as well: the first attackable
// building's target button, the wheel's spin button (again for each spin of a super loot), and the summary
// popup's close button once it shows. Each of those buttons is pressed once, and again only after it has
// been seen switched off in between.
class AutoSpins {
public:
    AutoSpins(Engine::Engine& engine, int count, TraceWriter* trace);
    ~AutoSpins();
    AutoSpins(const AutoSpins&) = delete;
    AutoSpins& operator=(const AutoSpins&) = delete;

    int pressed() const { return pressed_; }
    bool done() const { return done_; }

private:
    void Step();
    bool SlotIdle(const Slot::SlotController& slot) const;
    // Presses the next button of an attack or loot screen that is waiting for the player, if any.
    void PlayFeatureScreen();
    bool PressOnce(Engine::Button* button, const std::string& name);
    void Finish(const char* reason);

    Engine::Engine& engine_;
    int count_;
    TraceWriter* trace_;
    int pressed_ = 0;
    // Pressed and not seen spinning yet: the next frame tells whether the slot took the press.
    bool awaitingStart_ = false;
    bool done_ = false;
    // The feature button pressed last, until it has been seen off (inactive or not interactable).
    Engine::Ref<Engine::Button> lastPressed_;
    Engine::Engine::HandlerId handler_ = 0;
};

}  // namespace Tovu::App
