/*
 * Assembles the slot screen's object tree and connects its parts. Each sub-builder receives
 * channels and values from the wiring, and the view and mask that come back are handed on to the
 * controller. A spin request travels over the request channel to a binding on the controller's
 * object, which calls RequestSpin. The wiring must carry a user model, because its members are
 * read while building; the next loot model and the bet multiplier are tested for null here.
 */
#include "slot/screen/SlotScreenBuilder.h"

#include <string>
#include <vector>

#include "core/events/ChannelBinding.h"
#include "core/ui/HighlightCanvas.h"
#include "core/ui/UIAnimatedItem.h"
#include "engine/render/ImageAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "server/models/UserModel.h"
#include "slot/betmultiplier/BetButtonBuilder.h"
#include "slot/controller/SlotController.h"
#include "slot/effects/CoinsFountainEffect.h"
#include "slot/effects/NextLootController.h"
#include "slot/effects/NextLootView.h"
#include "slot/gfx/IconArt.h"
#include "slot/reels/SlotView.h"
#include "slot/reels/SlotViewBuilder.h"
#include "slot/screen/SlotScreenStart.h"
#include "slot/spinbutton/SpinButtonBuilder.h"
#include "slot/spinbutton/SpinsBarBuilder.h"

namespace Tovu::Slot {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

constexpr const char* kBackground = "Art/Slot/Background";
constexpr const char* kCoinIcon = "Art/Icons/Coin";
constexpr const char* kLootIcon = "Art/Icons/Loot";

// Fills the screen only while the background art is missing; with art the image is white, which
// leaves the picture's own colours unchanged.
const Color kBackgroundColour(0.09f, 0.13f, 0.27f, 1);
const Color kBarColour(0, 0, 0, 0.35f);
const Color kCoinColour(1, 0.8f, 0.2f, 1);
// Shared by both mask tweens, so fading in takes as long as fading out.
constexpr float kMaskFade = 0.25f;

// A picture from the shipped art, or a plain box of `fallback` while the art is missing.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, const char* art, Color fallback) {
    auto sprite = GFX::IconArt::Load(art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    // Keeps the art's proportions when they differ from the size asked for.
    image->set_preserveAspect(true);
    return image;
}

void Place(RectTransform* rect, Vec2 at) {
    rect->set_anchoredPosition(at);
}

// The dark mask: a dim layer over the screen, faded in and out by its own tweens, under the lifted elements.
UI::UIAnimatedItem* BuildDarkMask(Transform* parent) {
    Image* dim = UiFactory::CreateImage("DarkMask", parent, Vec2(), Color(0, 0, 0, 0.65f));
    UiFactory::Stretch(*dim->rectTransform());
    auto* canvas = dim->gameObject()->AddComponent<Engine::Canvas>();
    // With its own sorting the mask is ordered against other canvases, not by its place among its
    // siblings, so whatever should stand above it needs a higher order or a higher layer.
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(10);
    auto* group = dim->gameObject()->AddComponent<Engine::CanvasGroup>();
    // The tween callbacks test this reference on each call: without the group the getter gives 0
    // and the setter does nothing.
    Engine::Ref<Engine::CanvasGroup> groupRef(group);
    // Adds one tween per direction on the mask's object, each driving the group's alpha through
    // the getter and setter. Neither plays by itself, since both act on the same alpha, and the id
    // tells them apart.
    auto fade = [&](const char* id, float from, float to) {
        auto* tween = dim->gameObject()->AddComponent<Engine::TweenAnimation>();
        tween->property = Engine::TweenProperty::Value;
        tween->from = Engine::Vec3(from, 0, 0);
        tween->useFrom = true;
        tween->to = Engine::Vec3(to, 0, 0);
        tween->duration = kMaskFade;
        tween->autoPlay = false;
        tween->id = id;
        tween->valueGetter = [groupRef] { return groupRef ? groupRef->alpha() : 0.f; };
        tween->valueSetter = [groupRef](float a) {
            if (groupRef) {
                groupRef->set_alpha(a);
            }
        };
    };
    fade("In", 0, 1);
    fade("Out", 1, 0);
    auto* item = dim->gameObject()->AddComponent<UI::UIAnimatedItem>();
    // Called after both fades, so that the two tweens and their ids are already in place.
    item->SetTweensIds();
    // No alpha is set on the group while building, so the mask is kept from dimming the screen by
    // being inactive, not by being transparent.
    dim->gameObject()->SetActive(false);
    return item;
}

// The player whose gold a loot raid would take next: picture, name and the gold at stake. It shows itself
// once the first target is known.
void BuildNextLoot(Transform* parent, const SlotScreenWiring& wiring) {
    if (!wiring.nextLootModel) {
        return;
    }
    Image* panel = UiFactory::CreateImage("NextLoot", parent, Vec2(360, 76), kBarColour);
    Place(panel->rectTransform(), Vec2(0, -150));
    panel->gameObject()->AddComponent<UI::HighlightCanvas>()->id = "NextLoot";
    Image* picture = UiFactory::CreateImage("NextLootImage", panel->transform(), Vec2(60, 60));
    Place(picture->rectTransform(), Vec2(-140, 0));
    Text* caption =
        UiFactory::CreateText("NextLootCaption", panel->transform(), "NEXT LOOT", 18, Vec2(220, 24));
    caption->set_alignment(Engine::TextAnchor::MiddleLeft);
    // The column lines up by its left edges, with positions taken at the centres: caption and name
    // start at 10 - 110 = -100, and so does the coin at -89 - 11. The amount starts at 26 - 100 =
    // -74, which leaves 4 after the coin's right edge at -78. Changing a width means moving its
    // centre too.
    Place(caption->rectTransform(), Vec2(10, 22));
    Text* name = UiFactory::CreateText("NextLootName", panel->transform(), "", 24, Vec2(220, 30));
    name->set_alignment(Engine::TextAnchor::MiddleLeft);
    Place(name->rectTransform(), Vec2(10, 0));
    Image* coin = Picture("NextLootCoin", panel->transform(), Vec2(22, 22), kCoinIcon, kCoinColour);
    Place(coin->rectTransform(), Vec2(-89, -22));
    Text* amount = UiFactory::CreateText("NextLootAmount", panel->transform(), "", 20, Vec2(200, 26));
    amount->set_alignment(Engine::TextAnchor::MiddleLeft);
    Place(amount->rectTransform(), Vec2(26, -22));
    auto* view = panel->gameObject()->AddComponent<NextLootView>();
    view->nextLootImage = picture;
    view->nextLootName = name;
    view->nextLootAmount = amount;
    // Hidden until there is a target, as name and amount are still empty.
    panel->gameObject()->SetActive(false);

    // The controller gets an object of its own beside the panel; on the hidden panel it would be
    // inactive too and could not bring the panel up.
    GameObject* holder = GameObject::CreateUI("NextLootController", parent);
    auto* controller = holder->AddComponent<NextLootController>();
    controller->nextLootView = view;
    controller->nextLootModel = wiring.nextLootModel;
    controller->placeholder = Engine::ImageAssets::LoadTexture(kLootIcon);
}

}  // namespace

SlotScreen BuildSlotScreen(Transform* parent, const SlotScreenWiring& wiring) {
    // Nothing wakes before every field below is set.
    Engine::SceneManager::BuildScope scope;
    SlotScreen screen;
    RectTransform* root = UiFactory::CreateRect("SlotScreen", parent, Vec2());
    UiFactory::Stretch(*root);
    screen.root = root->gameObject();

    auto background = GFX::IconArt::Load(kBackground);
    Image* backdrop = UiFactory::CreateImage("Background", root, Vec2(),
                                             background ? Color::White() : kBackgroundColour, background);
    UiFactory::Stretch(*backdrop->rectTransform());
    // The backdrop covers the whole screen, so it must not catch taps itself.
    backdrop->set_raycastTarget(false);

    SlotViewSettings viewSettings;
    viewSettings.sfxOn = wiring.sfxOn;
    viewSettings.texts = wiring.texts;
    viewSettings.soundService = wiring.soundService;
    SlotView* view = BuildSlotView(root, viewSettings);
    Place(view->GetComponent<RectTransform>(), Vec2(0, 60));
    screen.view = view;
    // The win effects fly above the dark mask.
    auto* effectsCanvas = view->animationParent()->gameObject()->AddComponent<Engine::Canvas>();
    effectsCanvas->set_overrideSorting(true);
    effectsCanvas->set_sortingLayerName("Effects");

    BuildNextLoot(root, wiring);

    SpinButtonWiring spinWiring;
    spinWiring.requestSpinEvent = wiring.requestSpinEvent;
    // The spin button, the bet button and the controller share these same autoSpin and isSpinning
    // objects, so a value written through one is what the others read.
    spinWiring.autoSpin = wiring.autoSpin;
    spinWiring.isSpinning = wiring.isSpinning;
    spinWiring.autoSpinUnlocked = wiring.userModel->autoSpinUnlocked;
    spinWiring.soundService = wiring.soundService;
    spinWiring.position = Vec2(0, -255);
    screen.spinButton = BuildSpinButton(root, spinWiring);

    BetButtonWiring betWiring;
    betWiring.betMaxStep = wiring.userModel->betMaxStep;
    betWiring.spinConfig = wiring.userModel->spinConfig;
    betWiring.betMultiplier = wiring.betMultiplier;
    betWiring.isSpinning = wiring.isSpinning;
    betWiring.autoSpin = wiring.autoSpin;
    betWiring.didSeeMultiBet = wiring.didSeeMultiBet;
    const BetButton bet = BuildBetButton(root, betWiring);
    // Level with the spin button, at the same height of -255 and 190 to its left.
    Place(bet.button->GetComponent<RectTransform>(), Vec2(-190, -255));
    bet.button->gameObject()->AddComponent<UI::HighlightCanvas>()->id = "MultiBetButton";
    // The bet button builder may return no ribbon, and then there is nothing to place.
    if (bet.allWinsRibbon != nullptr) {
        Place(bet.allWinsRibbon->GetComponent<RectTransform>(), Vec2(0, 185));
    }

    SpinsBarWiring barWiring;
    barWiring.spinConfig = wiring.userModel->spinConfig;
    barWiring.isSpinning = wiring.isSpinning;
    barWiring.texts = wiring.texts;
    barWiring.extraSpinsEvent = wiring.extraSpinsEvent;
    barWiring.position = Vec2(0, -375);
    screen.spinsBar = BuildSpinsBar(root, barWiring);

    UI::UIAnimatedItem* mask = BuildDarkMask(root);

    auto* fountain = root->gameObject()->AddComponent<CoinsFountainEffect>();
    fountain->parent = view->animationParent();
    // The link runs both ways: the fountain puts its coins under the view's animation parent, and
    // the view holds the fountain.
    view->coinsFountainEffect = fountain;

    // Written straight into the shared variable, so every holder of it sees the raised value: 0 or
    // -2 becomes 1, while 5 stays. It is done inside the build scope, before any component of the
    // screen wakes.
    if (wiring.betMultiplier && wiring.betMultiplier->value < 1) {
        wiring.betMultiplier->value = 1;
    }
    GameObject* controllerObject = GameObject::CreateUI("SlotController", root);
    auto* controller = controllerObject->AddComponent<SlotController>();
    controller->slotView = view;
    controller->darkMask = mask;
    controller->errorEvent = wiring.errorEvent;
    controller->attackEvent = wiring.attackEvent;
    controller->lootEvent = wiring.lootEvent;
    controller->userDataUpdated = wiring.userDataUpdated;
    controller->apiService = wiring.apiService;
    controller->userModel = wiring.userModel;
    controller->pendingActionsCount = wiring.pendingActionsCount;
    controller->betMultiplier = wiring.betMultiplier;
    controller->autoSpin = wiring.autoSpin;
    controller->isSpinning = wiring.isSpinning;
    controller->visibleShields = wiring.visibleShields;
    screen.controller = controller;

    // The spin button was given this same channel, so it needs no pointer to the controller, and a
    // request raised on the channel from elsewhere takes the same path.
    auto* requests = controllerObject->AddComponent<Core::Events::ChannelBinding<Core::Events::GameEvent>>();
    requests->channel = wiring.requestSpinEvent;
    // The handler may be called when the controller is gone, so it holds a reference it can test
    // and then ignores the request.
    Engine::Ref<SlotController> controllerRef(controller);
    requests->handler = [controllerRef] {
        if (controllerRef) {
            controllerRef->RequestSpin();
        }
    };
    controllerObject->AddComponent<SlotScreenStart>()->controller = controller;
    return screen;
}

}  // namespace Tovu::Slot
