/*
 * Builds the spin button in two layers: a holder object with the controller, and, through a
 * template stored in that controller, the pressable picture with its labels, animator and press
 * logic. The holder is made once per call, while the template runs again at each enable, so all
 * that belongs to one button hangs on its picture. The animator's states answer their triggers
 * with an event carrying 0 or 1, and a handler registered here turns that number into a hidden or
 * shown auto badge.
 */
#include "slot/spinbutton/SpinButtonBuilder.h"

#include "core/ui/HighlightCanvas.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "slot/gfx/IconArt.h"

namespace Tovu::Slot {

using Engine::Color;
using Engine::GameObject;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

// Also the size of the holder and of the fallback label, so all three change together.
const Vec2 kButtonSize(240, 120);
const Color kFallbackColour(0.95f, 0.45f, 0.2f, 1);
const Color kBadgeColour(1, 0.85f, 0.25f, 1);
// Must equal the "function" of the events in the controller text below: the badge handler is
// registered under this name and hears no other.
constexpr const char* kLookEvent = "SpinButtonLook";

// One state per look, each reached from any state by its trigger (re-entering consumes the trigger). Every
// state's clip says at its start whether the auto badge shows (1) or not (0).
constexpr const char* kSpinButtonController = R"({
  "parameters": [
    {"name": "reset", "type": "Trigger"},
    {"name": "back", "type": "Trigger"},
    {"name": "press", "type": "Trigger"},
    {"name": "long_press", "type": "Trigger"},
    {"name": "auto", "type": "Trigger"},
    {"name": "disable", "type": "Trigger"},
    {"name": "idle", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "idle",
    "states": [
      {"name": "idle", "length": 0.1, "events": [{"time": 0, "function": "SpinButtonLook", "int": 0}]},
      {"name": "pressed", "length": 0.1, "events": [{"time": 0, "function": "SpinButtonLook", "int": 0}]},
      {"name": "auto", "length": 0.1, "events": [{"time": 0, "function": "SpinButtonLook", "int": 1}]},
      {"name": "disabled", "length": 0.1, "events": [{"time": 0, "function": "SpinButtonLook", "int": 0}]}
    ],
    "anyStateTransitions": [
      {"to": "idle", "canTransitionToSelf": true, "conditions": [{"parameter": "reset", "mode": "If"}]},
      {"to": "idle", "canTransitionToSelf": true, "conditions": [{"parameter": "back", "mode": "If"}]},
      {"to": "idle", "canTransitionToSelf": true, "conditions": [{"parameter": "idle", "mode": "If"}]},
      {"to": "pressed", "canTransitionToSelf": true, "conditions": [{"parameter": "press", "mode": "If"}]},
      {"to": "auto", "canTransitionToSelf": true, "conditions": [{"parameter": "long_press", "mode": "If"}]},
      {"to": "auto", "canTransitionToSelf": true, "conditions": [{"parameter": "auto", "mode": "If"}]},
      {"to": "disabled", "canTransitionToSelf": true, "conditions": [{"parameter": "disable", "mode": "If"}]}
    ]
  }]
})";

Text* Label(const char* name, Transform* parent, const char* text, float size, Vec2 box, Vec2 at) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->rectTransform()->set_anchoredPosition(at);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->set_bold(true);
    // Only the button's picture takes presses.
    label->set_raycastTarget(false);
    return label;
}

}  // namespace

UI::LongPressButton* BuildLongPressSpinButton(Transform* parent, float longPressThreshold) {
    // The controller calls this from its OnEnable and others may call it directly, so it opens a
    // scope of its own instead of relying on the caller's.
    Engine::SceneManager::BuildScope scope;
    auto art = GFX::IconArt::Load(SpinButtonNames::Art);
    // With art, the white tint leaves the picture's own colours; without it the sprite is null and
    // the tint alone paints the box.
    Engine::Image* picture = UiFactory::CreateImage(SpinButtonNames::Button, parent, kButtonSize,
                                                    art ? Color::White() : kFallbackColour, art);
    picture->set_preserveAspect(true);
    GameObject* object = picture->gameObject();
    if (!art) {
        Label("SpinLabel", picture->transform(), "SPIN", 40, kButtonSize, Vec2());
    }

    // Offsets are from the button's centre, and half its height is 60: the badge spans 33 to 63,
    // just over the top edge, and the banner -84 to -60, touching the bottom edge.
    Text* badge =
        Label(SpinButtonNames::AutoLabel, picture->transform(), "AUTO", 22, Vec2(120, 30), Vec2(0, 48));
    badge->set_color(kBadgeColour);
    // Hidden from the start, before the default state's first event can arrive.
    badge->gameObject()->SetActive(false);
    Text* banner = Label(SpinButtonNames::Banner, picture->transform(), "HOLD FOR AUTO SPIN", 16,
                         Vec2(260, 24), Vec2(0, -72));

    auto* animator = object->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kSpinButtonController));
    // Captured as a Ref, not a plain pointer: the handler looks the badge up at each event and
    // does nothing once it is destroyed.
    const Engine::Ref<GameObject> badgeRef(badge->gameObject());
    animator->RegisterEventHandler(kLookEvent, [badgeRef](const Engine::AnimationEvent& e) {
        if (GameObject* b = badgeRef.Get()) {
            b->SetActive(e.intParameter != 0);
        }
    });

    auto* button = object->AddComponent<UI::LongPressButton>();
    button->longPressThreshold = longPressThreshold;
    button->animator = animator;
    button->holdForAutoSpinBanner = banner;
    // Locked until the controller's OnEnable sets it from the unlock flag; a button built without
    // a controller stays locked unless its caller opens it.
    button->AllowLongPress(false);
    object->AddComponent<UI::HighlightCanvas>()->id = SpinButtonNames::Button;
    return button;
}

SpinButtonController* BuildSpinButton(Transform* parent, const SpinButtonWiring& wiring) {
    // The controller reads its template in OnEnable, so it must not wake on AddComponent; the
    // scope holds waking back until the fields below are set.
    Engine::SceneManager::BuildScope scope;
    Engine::RectTransform* holder =
        UiFactory::CreateRect(SpinButtonNames::Controller, parent, kButtonSize, wiring.position);
    auto* controller = holder->gameObject()->AddComponent<SpinButtonController>();
    const float threshold = wiring.longPressThreshold;
    // Copies the threshold alone and not the `wiring` reference, because the template outlives
    // this call.
    controller->longPressButtonTemplate = [threshold](Transform* under) {
        return BuildLongPressSpinButton(under, threshold);
    };
    controller->requestSpinEvent = wiring.requestSpinEvent;
    controller->autoSpin = wiring.autoSpin;
    controller->isSpinning = wiring.isSpinning;
    controller->autoSpinUnlocked = wiring.autoSpinUnlocked;
    controller->soundService = wiring.soundService;
    return controller;
}

}  // namespace Tovu::Slot
