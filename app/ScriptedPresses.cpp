#include "app/ScriptedPresses.h"

#include <utility>

#include "app/TraceWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Tovu::App {

ScriptedPresses::ScriptedPresses(Engine::Engine& engine, std::vector<std::string> names, TraceWriter* trace)
    : engine_(engine), names_(std::move(names)), trace_(trace) {
    // After Update, so a button that appeared this frame has woken and started before it is pressed.
    handler_ = engine_.AddPhaseHandler(Engine::Phase::Routines, "ScriptedPresses", [this] { Step(); });
}

ScriptedPresses::~ScriptedPresses() {
    engine_.RemovePhaseHandler(handler_);
}

void ScriptedPresses::Step() {
    if (done()) {
        return;
    }
    Engine::GameObject* object = Engine::GameObject::Find(names_[next_]);
    if (object == nullptr || !object->activeInHierarchy()) {
        return;
    }
    auto* button = object->GetComponent<Engine::Button>();
    if (button == nullptr || !button->interactable()) {
        return;
    }
    const std::string name = names_[next_++];
    if (trace_ != nullptr) {
        trace_->Write({{"event", "pressed"}, {"button", name}});
    }
    button->Press();
}

}  // namespace Tovu::App
