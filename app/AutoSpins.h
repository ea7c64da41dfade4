#pragma once

#include "engine/Engine.h"
#include "engine/base/Ref.h"

namespace Tovu::Slot {
class SlotController;
}

namespace Tovu::App {

class TraceWriter;

// For scripted runs (--autospin N): presses the spin button as a player would, N times, each once the slot is
// idle (no spin running or pending, no popup open), and quits the game when the last spin has settled. A
// press the slot refuses (the balance no longer covers the bet) ends the run early, traced as
// {"event": "autospin_stopped", "reason": "refused"}.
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
    void Finish(const char* reason);

    Engine::Engine& engine_;
    int count_;
    TraceWriter* trace_;
    int pressed_ = 0;
    // Pressed and not seen spinning yet: the next frame tells whether the slot took the press.
    bool awaitingStart_ = false;
    bool done_ = false;
    Engine::Engine::HandlerId handler_ = 0;
};

}  // namespace Tovu::App
