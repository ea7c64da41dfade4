#include "app/AutoSpins.h"

#include "app/TraceWriter.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "engine/device/Application.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "slot/controller/SlotController.h"

namespace Tovu::App {

namespace {
constexpr const char* kSpinButton = "SpinButton";
}

AutoSpins::AutoSpins(Engine::Engine& engine, int count, TraceWriter* trace)
    : engine_(engine), count_(count), trace_(trace) {
    // After Update, like the scripted presses: the slot's state of this frame is settled by then.
    handler_ = engine_.AddPhaseHandler(Engine::Phase::Routines, "AutoSpins", [this] { Step(); });
}

AutoSpins::~AutoSpins() {
    engine_.RemovePhaseHandler(handler_);
}

bool AutoSpins::SlotIdle(const Slot::SlotController& slot) const {
    if (slot.SpinningOrAutoSpin() || (slot.pendingActionsCount && slot.pendingActionsCount->value > 0)) {
        return false;
    }
    auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
    return popups == nullptr || popups->OpenPopups().empty();
}

void AutoSpins::Finish(const char* reason) {
    done_ = true;
    if (trace_ != nullptr) {
        trace_->Write({{"event", "autospin_stopped"}, {"reason", reason}, {"spins", pressed_}});
    }
    Engine::Application::Quit();
}

void AutoSpins::Step() {
    if (done_) {
        return;
    }
    auto* slot = Engine::FindObjectOfType<Slot::SlotController>();
    if (slot == nullptr || !slot->isActiveAndEnabled()) {
        return;
    }
    if (awaitingStart_) {
        awaitingStart_ = false;
        if (!slot->SpinningOrAutoSpin()) {
            Finish("refused");
            return;
        }
    }
    if (!SlotIdle(*slot)) {
        return;
    }
    if (pressed_ >= count_) {
        Finish("done");
        return;
    }
    Engine::GameObject* object = Engine::GameObject::Find(kSpinButton);
    auto* button =
        object != nullptr && object->activeInHierarchy() ? object->GetComponent<Engine::Button>() : nullptr;
    if (button == nullptr || !button->interactable()) {
        return;
    }
    ++pressed_;
    awaitingStart_ = true;
    if (trace_ != nullptr) {
        trace_->Write({{"event", "pressed"}, {"button", kSpinButton}});
    }
    button->Press();
}

}  // namespace Tovu::App
