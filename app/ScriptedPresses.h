#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Math.h"

namespace Tovu::App {

class TraceWriter;

// For scripted runs (--press): presses buttons by their object names, in order, each as soon as a button of
// that name is active, interactable, on the screen and not covered (the topmost graphic at its centre is part
// of it, as a player's tap would find it), and has held still for a frame; traces {"event": "pressed",
// "button"} for each.
class ScriptedPresses {
public:
    ScriptedPresses(Engine::Engine& engine, std::vector<std::string> names, TraceWriter* trace);
    ~ScriptedPresses();
    ScriptedPresses(const ScriptedPresses&) = delete;
    ScriptedPresses& operator=(const ScriptedPresses&) = delete;

    bool done() const { return next_ >= names_.size(); }
    // How many of the names have been pressed so far.
    std::size_t pressed() const { return next_; }

private:
    void Step();

    Engine::Engine& engine_;
    std::vector<std::string> names_;
    TraceWriter* trace_;
    std::size_t next_ = 0;
    // Where the button to press next was in the last frame, while it could be reached.
    std::optional<Engine::Vec2> lastTapPoint_;
    Engine::Engine::HandlerId handler_ = 0;
};

}  // namespace Tovu::App
