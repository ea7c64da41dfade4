#include "app/ScriptedPresses.h"

#include <utility>

#include "app/TraceWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tovu::App {

namespace {

// Whether a player could press the button now: the topmost graphic at its centre is the button or a part of
// it, so a button under a popup or a blocking overlay waits. Without an event system, or for a button without
// an area, there is nothing to ask and the button counts as reachable.
bool Reachable(const Engine::Button& button) {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const auto* rect = button.gameObject()->rectTransform();
    if (events == nullptr || rect == nullptr) {
        return true;
    }
    const Engine::Rect area = Engine::RectTransformUtility::ScreenRect(*rect);
    if (area.width <= 0 || area.height <= 0) {
        return true;
    }
    const Engine::GameObject* hit = events->Raycast(area.center());
    return hit != nullptr && hit->transform()->IsChildOf(button.transform());
}

}  // namespace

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
    if (button == nullptr || !button->interactable() || !Reachable(*button)) {
        return;
    }
    const std::string name = names_[next_++];
    if (trace_ != nullptr) {
        trace_->Write({{"event", "pressed"}, {"button", name}});
    }
    button->Press();
}

}  // namespace Tovu::App
