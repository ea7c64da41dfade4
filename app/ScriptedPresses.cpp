#include "app/ScriptedPresses.h"

#include <optional>
#include <utility>

#include "app/TraceWriter.h"
#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tovu::App {

namespace {

// Where a player would tap the button now, in screen pixels: its centre, when the topmost graphic there is
// the button or a part of it and the centre is on the screen; none for a button under a popup or a blocking
// overlay, or off the screen. Without an event system, or for a button without an area, there is nothing to
// ask: the button counts as reachable at (0, 0).
std::optional<Engine::Vec2> TapPoint(const Engine::Button& button) {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const auto* rect = button.gameObject()->rectTransform();
    if (events == nullptr || rect == nullptr) {
        return Engine::Vec2();
    }
    const Engine::Rect area = Engine::RectTransformUtility::ScreenRect(*rect);
    if (area.width <= 0 || area.height <= 0) {
        return Engine::Vec2();
    }
    const Engine::Vec2 centre = area.center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Engine::Screen::width()) ||
        centre.y > static_cast<float>(Engine::Screen::height())) {
        return std::nullopt;
    }
    const Engine::GameObject* hit = events->Raycast(centre);
    if (hit == nullptr || !hit->transform()->IsChildOf(button.transform())) {
        return std::nullopt;
    }
    return centre;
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
    const std::optional<Engine::Vec2> at =
        button != nullptr && button->interactable() ? TapPoint(*button) : std::nullopt;
    // A button still moving (its screen scrolling in) waits until it has held still for a frame, as a player
    // waits for the screen to settle.
    const bool settled = at && lastTapPoint_ && *lastTapPoint_ == *at;
    lastTapPoint_ = at;
    if (!settled) {
        return;
    }
    lastTapPoint_.reset();
    const std::string name = names_[next_++];
    if (trace_ != nullptr) {
        trace_->Write({{"event", "pressed"}, {"button", name}});
    }
    button->Press();
}

}  // namespace Tovu::App
