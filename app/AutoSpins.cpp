/*
 * Drives the slot machine without a player, one decision per frame, from a handler the engine
 * calls in its Routines phase. Each step either waits, presses one button or ends the run, so the
 * state carried between frames is small: the number of presses, whether the last one still has to
 * be confirmed, and the last feature button pressed. While the slot is away or busy, control
 * passes to the code that plays the attack and loot screens. The engine and the trace are borrowed
 * and must outlive the object.
 */
#include "app/AutoSpins.h"

#include "app/TraceWriter.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "covel/attackpopups/AttackSummaryPopup.h"
#include "covel/lootpopups/LootSummaryPopup.h"
#include "engine/device/Application.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "server/shared/SharedAssets.h"
#include "slot/controller/SlotController.h"

namespace Tovu::App {

namespace {
constexpr const char* kSpinButton = "SpinButton";
constexpr const char* kAttackTargetPrefix = "AttackTargetButton_";
constexpr const char* kLootSpinButton = "LootSpinButton";
constexpr const char* kCloseButton = "CloseButton";
constexpr const char* kAttackScreen = "attack";
constexpr const char* kLootScreen = "loot";

// Null counts as not pressable, so results of Get() and of searches can be passed in unchecked.
bool Pressable(const Engine::Button* button) {
    return button != nullptr && button->isActiveAndEnabled() && button->interactable();
}

// The top popup when it is an attack or loot summary, else null.
Core::BasePromisePopup* OpenSummary() {
    auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
    if (popups == nullptr || popups->OpenPopups().empty()) {
        return nullptr;
    }
    Core::BasePromisePopup* top = popups->OpenPopups().back();
    const bool summary = dynamic_cast<Covel::AttackSummaryPopup*>(top) != nullptr ||
                         dynamic_cast<Covel::LootSummaryPopup*>(top) != nullptr;
    return summary ? top : nullptr;
}
}  // namespace

AutoSpins::AutoSpins(Engine::Engine& engine, int count, TraceWriter* trace)
    : engine_(engine), count_(count), trace_(trace) {
    // After Update, like the scripted presses: the slot's state of this frame is settled by then.
    handler_ = engine_.AddPhaseHandler(Engine::Phase::Routines, "AutoSpins", [this] { Step(); });
}

AutoSpins::~AutoSpins() {
    // The handler captured `this`, so it has to be gone before the object is; the engine must
    // still be alive here.
    engine_.RemovePhaseHandler(handler_);
}

// A spin that has stopped turning can still have actions pending or a popup to show, so all three
// are checked. A missing counter counts as zero and a missing popup service as no popups.
bool AutoSpins::SlotIdle(const Slot::SlotController& slot) const {
    if (slot.SpinningOrAutoSpin() || (slot.pendingActionsCount && slot.pendingActionsCount->value > 0)) {
        return false;
    }
    auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
    return popups == nullptr || popups->OpenPopups().empty();
}

void AutoSpins::Finish(const char* reason) {
    // Set first, so that any later frame returns at the top of Step and neither presses again nor
    // writes a second stop line.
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
        // Off screen: an attack or loot screen may be waiting for the player.
        PlayFeatureScreen();
        return;
    }
    // Must come before the idle test: a refused press leaves the slot idle, and without this check
    // the next step would press again and count a spin that never ran.
    if (awaitingStart_) {
        awaitingStart_ = false;
        if (!slot->SpinningOrAutoSpin()) {
            Finish("refused");
            return;
        }
    }
    if (!SlotIdle(*slot)) {
        PlayFeatureScreen();
        return;
    }
    // Tested only once the slot is idle, so the last spin has settled before the run ends. With a
    // count of 2, the second press makes pressed_ 2, the busy frames return above, and the first
    // idle frame finishes with "done".
    if (pressed_ >= count_) {
        Finish("done");
        return;
    }
    Engine::GameObject* object = Engine::GameObject::Find(kSpinButton);
    auto* button =
        object != nullptr && object->activeInHierarchy() ? object->GetComponent<Engine::Button>() : nullptr;
    // Not an error: nothing has been counted yet, so the next frame simply tries again.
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

bool AutoSpins::PressOnce(Engine::Button* button, const std::string& name) {
    // Frames come faster than a screen reacts, so the button pressed last is turned down while it
    // stays on. PlayFeatureScreen forgets it once it is seen off, which lets the same wheel button
    // serve a later spin.
    if (!Pressable(button) || button == lastPressed_.Get()) {
        return false;
    }
    lastPressed_ = Engine::Ref<Engine::Button>(button);
    if (trace_ != nullptr) {
        trace_->Write({{"event", "pressed"}, {"button", name}});
    }
    button->Press();
    return true;
}

void AutoSpins::PlayFeatureScreen() {
    // Only the attack and loot screens wait for presses here; anywhere else there is nothing to look for
    // (and no scene search on every frame of a spin).
    const std::string screen = Services::SharedAssets::ScreenState()->Value();
    if (screen != kAttackScreen && screen != kLootScreen) {
        return;
    }
    if (lastPressed_ && !Pressable(lastPressed_.Get())) {
        lastPressed_ = Engine::Ref<Engine::Button>();
    }
    // A summary is handled before the screen's own buttons, and this branch returns either way:
    // while the close button is absent or already pressed, nothing behind the popup is pressed.
    if (Core::BasePromisePopup* summary = OpenSummary()) {
        for (Engine::Button* button : summary->GetComponentsInChildren<Engine::Button>()) {
            if (button->gameObject()->name() == kCloseButton) {
                PressOnce(button, kCloseButton);
                return;
            }
        }
        return;
    }
    auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
    if (popups != nullptr && popups->HasOpenPopups()) {
        return;  // some other popup (a lost connection, say) is the player's to answer
    }
    for (Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>()) {
        const std::string& name = button->gameObject()->name();
        // The loot button must match its whole name, the attack buttons only the prefix, so
        // "AttackTargetButton_2" counts.
        if (name == kLootSpinButton || name.rfind(kAttackTargetPrefix, 0) == 0) {
            if (PressOnce(button, name)) {
                return;
            }
        }
    }
}

}  // namespace Tovu::App
