/*
 * Assembles the top bar's object tree in code and connects it to the models and channels in the
 * wiring. One helper per item creates the rectangle, its pictures and text, then attaches the view
 * that keeps it current; the fly destinations and highlights are added as components on the same
 * objects. BuildTopBar creates the canvas, safe area and strip, calls the helpers and gives the
 * controller the list of items for each screen. The helpers set fields after adding components, so
 * they rely on the build scope that BuildTopBar holds open.
 */
#include "flow/topbar/TopBarBuilder.h"

#include <string>
#include <vector>

#include "core/ui/CollectAnimationTarget.h"
#include "core/ui/HighlightCanvas.h"
#include "core/ui/UIAnimatedItem.h"
#include "core/views/AnimatedDataView.h"
#include "core/views/NumberRunner.h"
#include "core/widgets/SafeArea.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/topbar/ShieldPanel.h"
#include "flow/topbar/TopBarController.h"
#include "flow/topbar/TopBarView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/HighlightId.h"
#include "slot/gfx/IconArt.h"
#include "slot/views/SpinsBarView.h"

namespace Tovu::UI {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;
using Menu::TopBar::ShieldPanel;

namespace {

constexpr float kBarHeight = 80;
// The game canvas sorts at 0 and the slot's dark mask at 10 on the default layer; the popups' canvas sorts
// at 100 and the blocking loading overlay at 200 on the dialogs layer.
constexpr const char* kScreenLayer = "Default";
// Between the game canvas and the dark mask, so the mask can cover the bar.
constexpr int kScreenOrder = 5;
constexpr const char* kPopupLayer = "Dialogs";
// Between the popups' 100 and the loading overlay's 200: the lifted bar covers the popups but
// stays under the overlay.
constexpr int kOverPopupsOrder = 150;

// Tied to the list of slot types in BuildShields and to the width of the row there. A larger
// number would compile and leave the added slots with a null collect type.
constexpr int kShieldSlots = 3;
constexpr float kPopTime = 0.25f;
// Equal to the length of the "shield_break" state, so the shake and the state end together.
constexpr float kShieldBreakShake = 0.5f;
// Must match the "function" name in the controller text below; the handler is registered under it.
constexpr const char* kShieldBreakEvent = "ShieldBreak";

const Color kBarColour(0, 0, 0, 0.35f);
const Color kCoinColour(1, 0.8f, 0.2f, 1);
const Color kSpinColour(0.35f, 0.75f, 1, 1);
const Color kShieldColour(0.45f, 0.85f, 0.55f, 1);
constexpr float kEmptySlotAlpha = 0.25f;

// The panel's extra animation: "init_shield_break" leaves idle for a short break that shakes the shield
// slots as it begins, and goes back to idle when it ends.
constexpr const char* kShieldPanelController = R"({
  "parameters": [{"name": "init_shield_break", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true,
     "transitions": [{"to": "shield_break", "conditions": [{"parameter": "init_shield_break", "mode": "If"}]}]},
    {"name": "shield_break", "length": 0.5, "events": [{"time": 0, "function": "ShieldBreak"}],
     "transitions": [{"to": "idle", "exitTime": 1}]}
  ]}]
})";

// A picture from the shipped art, or a plain box of `fallback` while the art is missing.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, const char* art, Color fallback) {
    auto sprite = GFX::IconArt::Load(art);
    // Art is tinted white to keep its own colours; without a sprite the fallback colour fills the
    // box.
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    image->set_preserveAspect(true);
    // Decoration only: touches pass through to whatever lies beneath.
    image->set_raycastTarget(false);
    return image;
}

// A target component holds a single type, so an object that serves several destinations gets one
// component for each.
void Target(GameObject* object, const std::vector<const char*>& collectTypes) {
    for (const char* type : collectTypes) {
        object->AddComponent<GFX::CollectAnimationTarget>()->type = type;
    }
}

void Highlight(GameObject* object, const char* id) {
    object->AddComponent<HighlightCanvas>()->id = id;
}

// An item of the bar: a rectangle that pops in (its "In_" tween) each time a screen shows it.
RectTransform* Item(const std::string& name, Transform* bar, Vec2 size, float x) {
    RectTransform* item = UiFactory::CreateRect(name, bar, size, Vec2(x, 0));
    auto* pop = item->gameObject()->AddComponent<Engine::TweenAnimation>();
    pop->property = Engine::TweenProperty::LocalScale;
    pop->useFrom = true;
    // Grows from 70% to full size; OutBack overshoots slightly before it settles at 1.
    pop->from = Vec3(0.7f, 0.7f, 1);
    pop->to = Vec3(1, 1, 1);
    pop->duration = kPopTime;
    pop->ease = Engine::Ease::OutBack;
    pop->id = "In";
    // The tween must not start by itself, as UIAnimatedItem plays it when the item is shown.
    pop->autoPlay = false;
    // Comes last, since the tween has to be on the object with its id when the ids are set.
    item->gameObject()->AddComponent<UIAnimatedItem>()->SetTweensIds();
    return item;
}

// The "0" stands until the view attached by the caller writes a value.
Text* CounterText(const std::string& name, Transform* parent, Vec2 at, float width) {
    Text* text = UiFactory::CreateText(name, parent, "0", 30, Vec2(width, 50));
    text->set_alignment(Engine::TextAnchor::MiddleLeft);
    text->set_raycastTarget(false);
    text->rectTransform()->set_anchoredPosition(at);
    return text;
}

GameObject* BuildGold(Transform* bar, const TopBarWiring& wiring) {
    RectTransform* item = Item("GoldCounter", bar, Vec2(200, 64), -160);
    Highlight(item->gameObject(), GFX::HighlightId::TopBarGold);
    Image* icon = Picture("GoldIcon", item, Vec2(56, 56), GFX::IconArt::Coin, kCoinColour);
    icon->rectTransform()->set_anchoredPosition(Vec2(-70, 0));
    Target(icon->gameObject(), {GFX::CollectType::TopBarGold});
    Text* text = CounterText("GoldText", item, Vec2(40, 0), 140);
    auto* runner = text->gameObject()->AddComponent<NumberRunner>();
    runner->uiText = text;
    auto* view = text->gameObject()->AddComponent<AnimatedDataView>();
    // Gold passes from the model to this view, from the view to the runner and from the runner to
    // the text, which is why the number runs instead of jumping.
    view->numberAnimator = runner;
    // Without a player the counter is still built, with no data behind it.
    view->data = wiring.userModel ? wiring.userModel->gold : nullptr;
    return item->gameObject();
}

GameObject* BuildSpins(Transform* bar, const TopBarWiring& wiring) {
    RectTransform* item = Item("SpinsCounter", bar, Vec2(180, 64), 40);
    Highlight(item->gameObject(), GFX::HighlightId::Spins);
    Image* icon = Picture("SpinsIcon", item, Vec2(56, 56), GFX::IconArt::Spin, kSpinColour);
    icon->rectTransform()->set_anchoredPosition(Vec2(-60, 0));
    Target(icon->gameObject(),
           {GFX::CollectType::Spins, GFX::CollectType::SpinsBar, GFX::CollectType::TopBarSpins});
    Text* text = CounterText("SpinsText", item, Vec2(40, 0), 120);
    auto* view = text->gameObject()->AddComponent<SpinsBarView>();
    // Takes the whole spin configuration and writes to the text itself, so there is no number
    // runner here.
    view->model = wiring.userModel ? wiring.userModel->spinConfig : nullptr;
    view->uiText = text;
    return item->gameObject();
}

// Each slot is two pictures in the same place: a dimmed one that stays active and, as its child,
// the full-colour icon that the panel switches on and off. Switching the icon therefore never
// disables the slot's fly destination.
ShieldPanel* BuildShields(Transform* bar, const TopBarWiring& wiring) {
    RectTransform* item = Item("Shields", bar, Vec2(140, 64), 198);
    GameObject* object = item->gameObject();
    Highlight(object, GFX::HighlightId::Shields);

    // The slots stay in place while the icons in them come and go, so a shield always has a slot to fly to.
    RectTransform* slots = UiFactory::CreateRect("ShieldSlots", item, Vec2(120, 64), Vec2(-15, 0));
    // The row as a whole is a destination of its own, besides the three slots in it.
    Target(slots->gameObject(), {GFX::CollectType::Shields});
    const char* slotTypes[kShieldSlots] = {GFX::CollectType::Shield1, GFX::CollectType::Shield2,
                                           GFX::CollectType::Shield3};
    auto* panel = object->AddComponent<ShieldPanel>();
    for (int i = 0; i < kShieldSlots; ++i) {
        const std::string name = "Shield" + std::to_string(i + 1);
        Image* slot = Picture(name, slots, Vec2(40, 40), GFX::IconArt::Shield, kShieldColour);
        // Gives -40, 0 and 40, so three pictures 40 wide fill the 120-wide row without gaps.
        slot->rectTransform()->set_anchoredPosition(Vec2(-40.f + 40.f * static_cast<float>(i), 0));
        // Starts from the colour Picture chose, so dimming works for the white-tinted art and the
        // plain box alike.
        Color empty = slot->color();
        empty.a = kEmptySlotAlpha;
        slot->set_color(empty);
        Target(slot->gameObject(), {slotTypes[i]});
        Image* icon =
            Picture(name + "Icon", slot->transform(), Vec2(40, 40), GFX::IconArt::Shield, kShieldColour);
        // Added from left to right, because the panel lights the icons whose index is below the
        // amount.
        panel->shields.emplace_back(icon);
    }

    Text* infinite = UiFactory::CreateText("InfiniteShields", item, "\xE2\x88\x9E", 30, Vec2(26, 50));
    infinite->set_alignment(Engine::TextAnchor::MiddleCenter);
    infinite->set_raycastTarget(false);
    infinite->rectTransform()->set_anchoredPosition(Vec2(57, 0));
    // Hidden until the panel first reads the player's progress. Without a user model the panel's
    // OnEnable returns early and the badge stays hidden.
    infinite->gameObject()->SetActive(false);

    auto* animator = object->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kShieldPanelController));
    // The handler looks the row up when the event fires and skips the shake if it is gone. Only
    // the slots shake; the badge hangs on the item and keeps still.
    Engine::Ref<Transform> shaken(slots);
    animator->RegisterEventHandler(kShieldBreakEvent, [shaken](const Engine::AnimationEvent&) {
        if (Transform* target = shaken.Get()) {
            Engine::TransformTweens::ShakePosition(target, kShieldBreakShake, Vec3(10, 10, 0), 20);
        }
    });

    // The panel was added before these fields were set. Outside a build scope it could be enabled
    // with no user model, return early and never subscribe.
    panel->userModel = wiring.userModel;
    panel->visibleShields = wiring.visibleShields;
    panel->infiniteShields = infinite->gameObject();
    panel->extraShieldsAnimation = slots->gameObject();
    panel->extraSpinsEvent = wiring.extraSpinsEvent;
    return panel;
}

}  // namespace

TopBar BuildTopBar(Transform* parent, const TopBarWiring& wiring) {
    // Nothing wakes before every field below is set.
    Engine::SceneManager::BuildScope scope;
    TopBar bar;

    // Its own canvas over the whole parent, so that it sorts apart from the screens.
    Engine::Canvas* canvas = UiFactory::CreateCanvas("TopBar", kScreenLayer, kScreenOrder, parent, true);
    GameObject* root = canvas->gameObject();
    root->AddComponent<Menu::TopBar::TopBarView>();
    bar.root = root;

    // The container is the screen's safe area; the strip runs along its top edge.
    RectTransform* container = UiFactory::CreateRect("TopBarContainer", canvas->transform(), Vec2());
    UiFactory::Stretch(*container);
    container->gameObject()->AddComponent<SafeArea>();
    bar.container = container;
    Image* strip = UiFactory::CreateImage("TopBarStrip", container, Vec2(), kBarColour);
    RectTransform* stripRect = strip->rectTransform();
    // Anchored to both top corners with a width delta of 0, the strip is as wide as the container.
    // The pivot on its top edge makes the 80 units hang down from there.
    stripRect->set_anchorMin(Vec2(0, 1));
    stripRect->set_anchorMax(Vec2(1, 1));
    stripRect->set_pivot(Vec2(0.5f, 1));
    stripRect->set_sizeDelta(Vec2(0, kBarHeight));
    stripRect->set_anchoredPosition(Vec2());
    strip->set_raycastTarget(false);
    Transform* items = strip->transform();

    bar.gold = BuildGold(items, wiring);
    bar.spins = BuildSpins(items, wiring);
    // The panel is returned instead of its object because the caller needs both, and the object
    // can be reached from it.
    bar.shieldPanel = BuildShields(items, wiring);
    bar.shields = bar.shieldPanel->gameObject();

    auto* controller = root->AddComponent<TopBarController>();
    controller->screenState = wiring.screenState;
    controller->container = container;
    // The same layer and order the canvas was created with, so leaving the overlay brings the bar
    // back to where it started.
    controller->defaultSortingIndex = kScreenOrder;
    controller->defaultSortingLayer = kScreenLayer;
    // The place the bar takes while it is lifted over the popups.
    controller->overlaySortingIndex = kOverPopupsOrder;
    controller->overlaySortingLayer = kPopupLayer;
    const Engine::Ref<GameObject> gold(bar.gold);
    const Engine::Ref<GameObject> spins(bar.spins);
    const Engine::Ref<GameObject> shields(bar.shields);
    // Lists for each screen the items it shows; shields appear on the slot screen alone. A new
    // item has to be entered under each screen that should show it.
    controller->itemsPerState = {
        {TopBarScreens::Slot, {gold, spins, shields}},
        {TopBarScreens::Build, {gold, spins}},
        {TopBarScreens::Map, {gold, spins}},
        {TopBarScreens::Attack, {gold}},
        {TopBarScreens::Loot, {gold}},
        {TopBarScreens::Store, {gold, spins}},
        {TopBarScreens::CollectiblesLobby, {gold, spins}},
    };
    // Matches what was just built: all three items are active, the same set as the slot screen's.
    // An item left out here would be on screen without the controller counting it as shown.
    controller->activeItems = {gold, spins, shields};
    bar.controller = controller;
    return bar;
}

}  // namespace Tovu::UI
