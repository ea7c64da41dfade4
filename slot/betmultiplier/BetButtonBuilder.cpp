/*
 * Builds the multiplier button with its label, badge and tooltip, plus the ribbon that stands
 * apart from it, and hands back pointers to the parts. Small helpers make one piece apiece, and
 * BuildBetButton joins them by filling the controller's fields from those pieces and from the
 * caller's wiring. The shared multiplier goes to both the controller, which writes it, and the
 * ribbon's text, which follows it. All of this happens inside one build scope, because the
 * controller reads its fields as soon as it wakes.
 */
#include "slot/betmultiplier/BetButtonBuilder.h"

#include <memory>
#include <string>

#include "core/views/BetMultiplierRibbon.h"
#include "core/widgets/InfoBubble.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "slot/betmultiplier/BetMultiplierConfig.h"
#include "slot/gfx/IconArt.h"

namespace Tovu::Slot {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

constexpr const char* kBetButtonArt = "Art/Buttons/Bet";
// Used when the button has no art; with art the image is white, so the picture keeps its own
// colours.
const Color kButtonColour(0.55f, 0.3f, 0.85f, 1);
const Color kSuperBetColour(1, 0.75f, 0.1f, 1);
const Color kTooltipColour(0.08f, 0.05f, 0.16f, 0.92f);
const Color kRibbonColour(0.5f, 0.18f, 0.72f, 0.92f);
// Serves as both the font size and the inline icon size of the label, so the two stay matched when
// it is changed.
constexpr float kLabelSize = 26;

// The ribbon's entrance on each showing.
constexpr const char* kRibbonShowTrigger = "show";
constexpr const char* kRibbonAnimator = R"({
  "parameters": [{"name": "show", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true},
    {"name": "show", "length": 0.3, "transitions": [{"to": "idle", "exitTime": 1}]}],
    "anyStateTransitions": [
      {"to": "show", "canTransitionToSelf": true, "conditions": [{"parameter": "show", "mode": "If"}]}]}]
})";
// The multiplier text's entrance, exit and change.
constexpr const char* kRibbonTextAnimator = R"({
  "parameters": [{"name": "in", "type": "Trigger"}, {"name": "out", "type": "Trigger"},
                 {"name": "change", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true},
    {"name": "in", "length": 0.3, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "out", "length": 0.3, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "change", "length": 0.3, "transitions": [{"to": "idle", "exitTime": 1}]}],
    "anyStateTransitions": [
      {"to": "in", "canTransitionToSelf": true, "conditions": [{"parameter": "in", "mode": "If"}]},
      {"to": "out", "canTransitionToSelf": true, "conditions": [{"parameter": "out", "mode": "If"}]},
      {"to": "change", "canTransitionToSelf": true, "conditions": [{"parameter": "change", "mode": "If"}]}]}]
})";

// States and triggers are known by name alone, so whoever drives the returned animator must spell
// them as in the JSON passed here.
Engine::Animator* AddAnimator(GameObject* object, const char* controller) {
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(controller));
    return animator;
}

// The label hangs right below the button: it is 36 high with its centre 56 down, so its top edge
// lies at -38, the lower edge of the 76 high button. It starts empty and gets its text from the
// controller's UpdateBetMultiplier.
Core::TextSprite* BuildLabel(Transform* button) {
    Text* text = UiFactory::CreateText("MultiplierText", button, "", kLabelSize, Vec2(128, 36));
    text->rectTransform()->set_anchoredPosition(Vec2(0, -56));
    // The text takes no taps itself; the other decorations switch this off for the same reason.
    text->set_raycastTarget(false);
    auto* label = text->gameObject()->AddComponent<Core::TextSprite>();
    label->position = Core::TextSprite::Position::Flexible;
    label->spriteSize = kLabelSize;
    return label;
}

// The badge sits over the button's top right corner: 84 wide around x = 44, it runs from 2 to 86,
// past the button's edge at 64. Its caption is a child, so switching the one returned object shows
// or hides both.
GameObject* BuildSuperBetImage(Transform* button) {
    Image* badge = UiFactory::CreateImage("SuperBet", button, Vec2(84, 28), kSuperBetColour);
    badge->rectTransform()->set_anchoredPosition(Vec2(44, 50));
    badge->set_raycastTarget(false);
    Text* text = UiFactory::CreateText("SuperBetText", badge->transform(), "SUPER", 18, Vec2(84, 28));
    text->set_raycastTarget(false);
    // Starts hidden; the controller sets it from the super bet flag each time it updates the
    // multiplier.
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

// At 60 high around y = 110 the bubble covers 80 to 140, clear of the badge, whose top is at 64.
// The bubble, its canvas group and the tooltip share one object, so the tooltip reaches the fade
// through infoBubble.
UI::TextTooltip* BuildTooltip(Transform* button) {
    Image* background = UiFactory::CreateImage("SuperBetTooltip", button, Vec2(240, 60), kTooltipColour);
    background->rectTransform()->set_anchoredPosition(Vec2(0, 110));
    background->set_raycastTarget(false);
    auto* group = background->gameObject()->AddComponent<Engine::CanvasGroup>();
    // Starts transparent as well as inactive, so nothing flashes up before the first Show.
    group->set_alpha(0);
    group->set_blocksRaycasts(false);
    auto* bubble = background->gameObject()->AddComponent<UI::InfoBubble>();
    bubble->canvasGroup = group;
    // It stays until a tap; the controller closes it after a while under auto-spin.
    bubble->autoCloseTime = 0;
    Text* text = UiFactory::CreateText("TooltipText", background->transform(), "", 22, Vec2(230, 56));
    text->set_raycastTarget(false);
    auto* tooltip = background->gameObject()->AddComponent<UI::TextTooltip>();
    tooltip->infoBubble = bubble;
    tooltip->uiText = text;
    // The controller's Show call passes one argument, lastMaxBet, which fills {0}: 10 gives "Super
    // bet up to x10".
    tooltip->format = "Super bet up to x{0}";
    background->gameObject()->SetActive(false);
    return tooltip;
}

// There are two animators because two things move separately: the bar plays its entrance when
// AllWinsRibbon::Activate fires, while the text inside has its own in, out and change triggers,
// named here for BetMultiplierRibbon.
AllWinsRibbon* BuildRibbon(Transform* parent, const std::shared_ptr<Core::IntVar>& betMultiplier) {
    Image* bar = UiFactory::CreateImage("AllWinsRibbon", parent, Vec2(320, 44), kRibbonColour);
    bar->set_raycastTarget(false);
    auto* ribbon = bar->gameObject()->AddComponent<AllWinsRibbon>();
    ribbon->animator = AddAnimator(bar->gameObject(), kRibbonAnimator);
    ribbon->trigger = kRibbonShowTrigger;

    Text* text = UiFactory::CreateText("AllWinsText", bar->transform(), "", 26, Vec2(310, 40));
    text->set_raycastTarget(false);
    auto* value = text->gameObject()->AddComponent<Core::UI::BetMultiplierRibbon>();
    // The same variable the controller writes, not a copy of its value, which is how the text
    // follows a press without a call from the button.
    value->data = betMultiplier;
    value->uiText = text;
    value->format = "ALL WINS x{0}";
    value->animator = AddAnimator(text->gameObject(), kRibbonTextAnimator);
    value->inTrigger = "in";
    value->outTrigger = "out";
    value->changeTrigger = "change";
    bar->gameObject()->SetActive(false);
    return ribbon;
}

}  // namespace

BetButton BuildBetButton(Transform* parent, const BetButtonWiring& wiring) {
    // Nothing wakes before every field below is set.
    Engine::SceneManager::BuildScope scope;
    BetButton built;

    auto art = GFX::IconArt::Load(kBetButtonArt);
    Engine::Button* button = UiFactory::CreateButton("MultiBetButton", parent, Vec2(128, 76), "",
                                                     art ? Color::White() : kButtonColour);
    // Without art the sprite stays unset and the image is a plain coloured box.
    if (art) {
        button->GetComponent<Image>()->set_sprite(art);
        button->GetComponent<Image>()->set_preserveAspect(true);
    }
    GameObject* object = button->gameObject();
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    built.button = button;
    built.label = BuildLabel(button->transform());
    built.superBetImage = BuildSuperBetImage(button->transform());
    built.superBetTooltip = BuildTooltip(button->transform());
    built.allWinsRibbon =
        BuildRibbon(wiring.ribbonParent != nullptr ? wiring.ribbonParent : parent, wiring.betMultiplier);

    // The controller uses most of these fields without a null check on waking, so betMaxStep,
    // spinConfig, betMultiplier and isSpinning must be set in the wiring. The autoSpin flag is
    // needed too, as a press reads it first.
    auto* controller = object->AddComponent<BetMultiplierController>();
    controller->betMultiplierText = built.label;
    controller->BetMultiplierButton = button;
    controller->superBetImage = built.superBetImage;
    controller->allWinsRibbon = built.allWinsRibbon;
    controller->superBetTooltip = built.superBetTooltip;
    // The controller subscribes to this flag on waking, so a missing one is replaced by a fresh
    // flag that starts with the button.
    controller->isSuperBetOn = wiring.isSuperBetOn ? wiring.isSuperBetOn : std::make_shared<Core::BoolVar>();
    controller->betMaxStep = wiring.betMaxStep;
    controller->spinConfig = wiring.spinConfig;
    controller->betMultiplier = wiring.betMultiplier;
    controller->isSpinning = wiring.isSpinning;
    controller->isAutoSpinning = wiring.autoSpin;
    controller->cg = group;
    controller->betMultiplierConfig =
        wiring.config ? wiring.config : std::make_shared<BetMultiplier::BetMultiplierConfig>();
    controller->didSeeMultiBet = wiring.didSeeMultiBet;
    built.controller = controller;
    return built;
}

}  // namespace Tovu::Slot
