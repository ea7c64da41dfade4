/*
 * Builds the loot screens and the defender out of code and registers them as templates.
 * BuildScreen lays the objects down from back to front, with BuildWheel and SpinButton filling the
 * lower half, and then hands the parts and the services of the wiring to the controller. The
 * animator, the coin flight and the controller share the root object, and the flight's arrival
 * callback leads back to the controller. The ordinary and the super screen come from the same
 * function, told apart by one flag. A single brag event, made at registration, joins the summary
 * popups to both screens.
 */
#include "covel/loot/LootScreenBuilder.h"

#include <string>
#include <vector>

#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenNames.h"
#include "core/views/NumberRunner.h"
#include "covel/loot/LootBottomBarView.h"
#include "covel/loot/LootCoinsFlight.h"
#include "covel/loot/LootControllerImpl.h"
#include "covel/loot/LootDefenderView.h"
#include "covel/loot/LootWheelAnimation.h"
#include "covel/loot/LootWheelDisc.h"
#include "covel/loot/SuperLootBottomBarView.h"
#include "covel/loot/SuperLootController.h"
#include "covel/lootpopups/LootPopupTemplates.h"
#include "covel/lootpopups/LootTargetBar.h"
#include "covel/lootpopups/SuperLootCharacter.h"
#include "covel/views/PackSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

const char* const kBackgroundArt = "Art/Loot/ScreenBackground";
const char* const kPanelArt = "Art/Loot/ScreenPanel";
const char* const kDiscArt = "Art/Loot/ScreenWheelDisc";
const char* const kRimArt = "Art/Loot/ScreenWheelRim";
const char* const kPointerArt = "Art/Loot/ScreenWheelPointer";
const char* const kGlowArt = "Art/Loot/ScreenWheelGlow";
const char* const kSpinButtonArt = "Art/Loot/ScreenSpinButton";
const char* const kBadgeArt = "Art/Loot/ScreenBadge";
const char* const kSuperBarArt = "Art/Loot/ScreenSuperBar";
const char* const kSumFrameArt = "Art/Loot/ScreenSumFrame";
const char* const kDefenderArt = "Art/Loot/ScreenDefender";
const char* const kCoinArt = "Art/Icons/Coin";
const char* const kHandArt = "Art/Icons/Sparkle";

// These mostly stand in for art that can't be loaded. Two have further uses: kGold also colours
// labels, and kShadow darkens the wheel's shadow even when its art is there.
const Color kGold(1, 0.84f, 0.3f, 1);
const Color kSky(0.3f, 0.2f, 0.5f, 1);
const Color kPanel(0.32f, 0.22f, 0.6f, 0.96f);
const Color kShadow(0, 0, 0, 0.35f);
// The wheel's centre above the middle of the bottom panel.
constexpr float kWheelY = 22;
// The wheel's segments, taken in turn.
const std::vector<Color> kSegmentColours = {
    Color(0.94f, 0.31f, 0.31f, 1), Color(1.0f, 0.8f, 0.23f, 1),   Color(0.21f, 0.77f, 0.94f, 1),
    Color(0.36f, 0.78f, 0.35f, 1), Color(0.55f, 0.42f, 0.95f, 1), Color(1.0f, 0.61f, 0.18f, 1),
};

// The screen's coins: each state pulls them once ("FlyCoins" with the number of coins), then rests.
constexpr const char* kScreenController = R"({
  "parameters": [{"name": "loot", "type": "Trigger"}, {"name": "loot_blocked", "type": "Trigger"},
                 {"name": "super_loot", "type": "Trigger"}, {"name": "super_loot_blocked", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true},
    {"name": "loot", "length": 3.9, "events": [{"time": 0.4, "function": "FlyCoins", "int": 12}],
     "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "loot_blocked", "length": 2, "events": [{"time": 0.5, "function": "FlyCoins", "int": 4}],
     "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "super_loot", "length": 3.977, "events": [{"time": 0.4, "function": "FlyCoins", "int": 16}],
     "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "super_loot_blocked", "length": 2, "events": [{"time": 0.5, "function": "FlyCoins", "int": 4}],
     "transitions": [{"to": "idle", "exitTime": 1}]}
  ],
  "anyStateTransitions": [
    {"to": "loot", "conditions": [{"parameter": "loot", "mode": "If"}]},
    {"to": "loot_blocked", "conditions": [{"parameter": "loot_blocked", "mode": "If"}]},
    {"to": "super_loot", "conditions": [{"parameter": "super_loot", "mode": "If"}]},
    {"to": "super_loot_blocked", "conditions": [{"parameter": "super_loot_blocked", "mode": "If"}]}
  ]}]
})";

// The defender waits unseen, then drops in on "enter_defend_down" and holds its shield up.
constexpr const char* kDefenderController = R"({
  "parameters": [{"name": "enter_defend_down", "type": "Trigger"}],
  "layers": [{"defaultState": "waiting", "states": [
    {"name": "waiting", "loop": true,
     "transitions": [{"to": "defend_down", "conditions": [{"parameter": "enter_defend_down", "mode": "If"}]}]},
    {"name": "defend_down", "length": 0.5, "events": [{"time": 0, "function": "DropDown"}],
     "transitions": [{"to": "defending", "exitTime": 1}]},
    {"name": "defending", "loop": true}
  ]}]
})";

std::shared_ptr<Engine::Sprite> Art(const char* path) {
    return PackSprites::LoadBuiltIn(path);
}

Image* Picture(const std::string& name, Transform* parent, const char* art, Vec2 size, Vec2 at,
               Color fallback) {
    // With a sprite the image is white, so the art keeps its own colours. Without one the fallback
    // colour fills the same rectangle, so missing art still leaves a visible shape of the right
    // size.
    std::shared_ptr<Engine::Sprite> sprite = Art(art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    // Pictures take no taps. The tutorial hand, for one, overlaps a corner of the spin button and
    // would otherwise lie in the way of a press.
    image->set_raycastTarget(false);
    image->rectTransform()->set_anchoredPosition(at);
    return image;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 at, Color color = Color::White()) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    // Labels let taps through as well, so the caption on the spin button leaves the press to the
    // button.
    label->set_raycastTarget(false);
    label->set_bold(true);
    label->set_color(color);
    label->rectTransform()->set_anchoredPosition(at);
    return label;
}

// Makes an empty object that covers its whole parent, whatever the parent's size; it serves as the
// screen's root and as the coins' layer.
GameObject* Filling(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::CreateUI(name, parent);
    UiFactory::Stretch(*object->rectTransform());
    return object;
}

// An object of the given size anchored at the parent's top (pivot at its own top) or bottom.
Engine::RectTransform* Edge(const std::string& name, Transform* parent, Vec2 size, bool top, float offset) {
    Engine::RectTransform* rect = UiFactory::CreateRect(name, parent, size);
    // Anchor and pivot share this height, so the offset is the distance between the object's own
    // edge and the same edge of the parent. Positive is up in both cases: an offset of 30 at the
    // top pushes the object 30 past the edge, while 0 at the bottom leaves it flush.
    const float y = top ? 1.0f : 0.0f;
    rect->set_anchorMin(Vec2(0.5f, y));
    rect->set_anchorMax(Vec2(0.5f, y));
    rect->set_pivot(Vec2(0.5f, y));
    rect->set_anchoredPosition(Vec2(0, offset));
    return rect;
}

struct Made {
    LootController* controller = nullptr;
    Engine::RectTransform* bottomBar = nullptr;
    Engine::RectTransform* root = nullptr;
};

// Stacks the wheel in layers: shadow, disc, win glow, rim, pointer. Only the disc's object carries
// the animator. The other layers are its siblings, not its children, so they stay still when it
// turns.
void BuildWheel(Transform* bar, LootBottomBarView& view) {
    GameObject* wheelRoot = GameObject::CreateUI("WheelRoot", bar);
    wheelRoot->rectTransform()->set_sizeDelta(Vec2(400, 400));
    wheelRoot->rectTransform()->set_anchoredPosition(Vec2(0, kWheelY));
    Transform* w = wheelRoot->transform();
    // Reuses the disc's art, set 10 lower. The colour is set again because Picture makes an image
    // white when its sprite is found, which would show a second bright disc instead of a shadow.
    Picture("WheelShadow", w, kDiscArt, Vec2(400, 400), Vec2(0, -10), kShadow)->set_color(kShadow);

    GameObject* wheel = GameObject::CreateUI(LootScreenNames::Wheel, w);
    wheel->rectTransform()->set_sizeDelta(Vec2(360, 360));
    auto* animator = wheel->AddComponent<Engine::Animator>();
    auto* disc = wheel->AddComponent<LootWheelDisc>();
    // The disc and the wheel's motion are given the same animator, so both work on one set of
    // states and triggers.
    disc->animator = Engine::Ref<Engine::Animator>(animator);
    disc->discSprite = Art(kDiscArt);
    disc->palette = kSegmentColours;
    disc->diameter = 360;
    disc->labelRadius = 121;
    disc->labelSize = 30;
    auto* motion = wheel->AddComponent<LootWheelAnimation>();
    motion->animator = Engine::Ref<Engine::Animator>(animator);
    // The durations are copied from the motion so that they have a single source. This happens
    // before SetSegments, so the disc has them by the time it makes its segments.
    disc->startSeconds = motion->startWheelAnimationTime;
    disc->endSeconds = motion->endWheelAnimationTime;
    // The server's wheel has six segments; the data remakes it when it has another number.
    disc->SetSegments(6, 0);

    Image* glow =
        Picture("WheelWinOverlay", w, kGlowArt, Vec2(360, 360), Vec2(0, 0), Color(1, 0.9f, 0.5f, 0.4f));
    // Starts hidden; the view gets a Ref to it below and can switch it on.
    glow->gameObject()->SetActive(false);
    Picture("WheelRim", w, kRimArt, Vec2(398, 398), Vec2(0, 0), kGold);
    // At 188 above the hub and 62 high, the pointer spans 157 to 219, so its lower part reaches
    // over the edge of the disc, whose radius is 180.
    Picture(LootScreenNames::WheelPointer, w, kPointerArt, Vec2(46, 62), Vec2(0, 188),
            Color(0.94f, 0.3f, 0.3f, 1));

    view.wheelAnimator = Engine::Ref<LootWheelAnimation>(motion);
    view.wheelDisc = Engine::Ref<LootWheelDisc>(disc);
    view.wheelWinOverlay = Engine::Ref<GameObject>(glow->gameObject());
    // Read after SetSegments, so the view receives the labels of the six initial segments.
    for (Text* label : disc->labels()) {
        view.wheelSegments.emplace_back(label);
    }
}

Engine::Button* SpinButton(Transform* parent) {
    Engine::Button* button = UiFactory::CreateButton(LootScreenNames::SpinButton, parent, Vec2(124, 124), "",
                                                     Color(0.9f, 0.3f, 0.3f, 1));
    // The same height as the wheel's root, which keeps the button on the hub; move both through
    // kWheelY.
    button->gameObject()->rectTransform()->set_anchoredPosition(Vec2(0, kWheelY));
    // Without the art the button keeps the plain red it was created with. With it the colour must
    // become white, or the red would tint the sprite.
    if (std::shared_ptr<Engine::Sprite> art = Art(kSpinButtonArt)) {
        auto* image = button->GetComponent<Image>();
        image->set_sprite(std::move(art));
        image->set_color(Color::White());
    }
    Text* caption = Label("Caption", button->transform(), "SPIN", 34, Vec2(130, 50), Vec2(0, 0));
    caption->set_color(Color::White());
    return button;
}

// Builds one complete screen. With super set it adds the character, the spin count and a
// SuperLootController with its two events. Objects made later are drawn over earlier ones, so the
// order of the steps is part of the layout: covel, defender, bars, wheel, button, coins.
Made BuildScreen(Transform* parent, const LootScreenWiring& wiring,
                 const std::shared_ptr<Core::Events::GameEvent>& bragEvent, bool super) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = Filling(super ? "SuperLootScreen" : "LootScreen", parent);
    Image* background =
        Picture("Background", root->transform(), kBackgroundArt, Vec2(540, 960), Vec2(0, 0), kSky);
    // Stretching replaces the 540 by 960 given above, so the background follows the size of the
    // root.
    UiFactory::Stretch(*background->rectTransform());

    // The raided covel, scaled so that its two rows of buildings (about 340 to 710 down the covel view)
    // fit between the target bar and the wheel; its sky goes above the top edge.
    Engine::RectTransform* covel =
        Edge(LootScreenNames::CovelContainer, root->transform(), Vec2(540, 960), true, 30);
    // The pivot is at the top, so the view shrinks towards it. With the offset of 30, a point 340
    // down lands at 340 x 0.72 - 30, about 215 below the screen's top, and one 710 down lands at
    // about 481. On a screen 960 high that is the upper edge of the 480 high bottom panel.
    covel->set_localScale(Engine::Vec3(0.72f, 0.72f, 1));
    // The coins set out from here: 200 above the middle, which on a screen 960 high is 280 below
    // the top, among the covel's buildings.
    Engine::RectTransform* coinsSource =
        UiFactory::CreateRect("CoinsSource", root->transform(), Vec2(80, 80), Vec2(0, 200));
    // Made after the covel so that the defender stands in front of it, and before the bars so that
    // they stay on top.
    GameObject* defenders = GameObject::CreateUI("DefenderHolder", root->transform());
    defenders->rectTransform()->set_sizeDelta(Vec2(220, 220));
    defenders->rectTransform()->set_anchoredPosition(Vec2(0, 120));

    LootTargetBar* targetBar = BuildLootTargetBar(root->transform(), wiring.texts);
    // Null on the ordinary screen; the steps below that use the character test for it.
    SuperLootCharacter* character = super ? BuildSuperLootCharacter(root->transform()) : nullptr;
    if (character != nullptr) {
        // The character may come inside a holder of its own, and then the holder is what has to
        // move. If its parent is the screen's root, the character itself is moved instead, since
        // shifting the root would carry the whole screen along.
        Transform* holder = character->transform()->parent() != nullptr &&
                                    character->transform()->parent() != root->transform()
                                ? character->transform()->parent()
                                : character->transform();
        if (auto* rect = holder->gameObject()->rectTransform()) {
            rect->set_anchoredPosition(Vec2(-165, 175));
        }
    }

    // The lower half: the panel with the wheel.
    Engine::RectTransform* barRect =
        Edge(LootScreenNames::BottomBar, root->transform(), Vec2(540, 480), false, 0);
    Transform* bar = barRect->transform();
    Image* panel = Picture("Panel", bar, kPanelArt, Vec2(540, 480), Vec2(0, 0), kPanel);
    UiFactory::Stretch(*panel->rectTransform());
    auto* view = barRect->gameObject()->AddComponent<LootBottomBarView>();
    // The wheel goes in before the spin button, so the button lies on top of the hub.
    BuildWheel(bar, *view);
    Engine::Button* spin = SpinButton(bar);

    // The panel reaches 240 above its centre, so at 268 the 56 high badge stands right on the
    // panel's upper edge, from 240 to 296. The sum frame stands at the same height on the other
    // side.
    Image* badge = Picture(LootScreenNames::BetMultiBadge, bar, kBadgeArt, Vec2(160, 56), Vec2(-170, 268),
                           Color(0.36f, 0.78f, 0.35f, 1));
    Label("Text", badge->transform(), "Win x1", 28, Vec2(150, 50), Vec2(0, 0));
    Text* press =
        Label(LootScreenNames::PressToStart, bar, "PRESS TO START", 32, Vec2(420, 48), Vec2(0, -214), kGold);

    Image* sumFrame = Picture(LootScreenNames::LootAmountContainer, bar, kSumFrameArt, Vec2(220, 60),
                              Vec2(150, 268), Color(0.2f, 0.15f, 0.35f, 0.9f));
    Image* coin = Picture("Coin", sumFrame->transform(), kCoinArt, Vec2(56, 56), Vec2(-84, 0), kGold);
    Text* sumText =
        Label(LootScreenNames::LootSum, sumFrame->transform(), "0", 30, Vec2(150, 50), Vec2(20, 0), kGold);
    // Sits on the sum's own text, which it counts up to a new amount over 0.6 seconds.
    auto* runner = sumText->gameObject()->AddComponent<UI::NumberRunner>();
    runner->uiText = Engine::Ref<Text>(sumText);
    runner->animationTime = 0.6f;

    view->betMultiObject = Engine::Ref<GameObject>(badge->gameObject());
    view->lootSum = Engine::Ref<UI::NumberRunner>(runner);
    view->pressToStart = Engine::Ref<GameObject>(press->gameObject());
    view->lootAmountContainer = Engine::Ref<GameObject>(sumFrame->gameObject());

    Image* hand = Picture("TutorialHand", bar, kHandArt, Vec2(90, 90), Vec2(70, -60), kGold);
    // Hidden from the start; the controller holds it as tutorialHandActivator and decides when it
    // shows.
    hand->gameObject()->SetActive(false);

    SuperLootBottomBarView* superBar = nullptr;
    if (super) {
        Image* pill = Picture(LootScreenNames::SuperBar, bar, kSuperBarArt, Vec2(120, 56), Vec2(200, -150),
                              Color(0.55f, 0.42f, 0.95f, 1));
        Text* count = Label("Count", pill->transform(), "", 32, Vec2(110, 50), Vec2(0, 0));
        superBar = pill->gameObject()->AddComponent<SuperLootBottomBarView>();
        superBar->superLootSpinCount = Engine::Ref<Text>(count);
    }

    // The coins fly over everything else.
    GameObject* coins = Filling(LootScreenNames::CoinsLayer, root->transform());
    // The controller waits a number of seconds after setting a trigger, not for the state to end.
    // The lengths in kScreenController, such as 3.9 for loot and 3.977 for super_loot, therefore
    // have to agree with those waits.
    auto* screenAnimator = root->AddComponent<Engine::Animator>();
    screenAnimator->set_runtimeAnimatorController(
        Engine::AnimatorController::FromJsonText(kScreenController));
    // Kept on the same object as the animator whose states raise FlyCoins, just as the defender's
    // view shares an object with its animator.
    auto* flight = root->AddComponent<LootCoinsFlight>();
    flight->layer = Engine::Ref<Engine::RectTransform>(coins->rectTransform());
    flight->source = Engine::Ref<Engine::RectTransform>(coinsSource);
    // The coins aim at the coin icon beside the loot sum, so they seem to drop into the amount
    // that then goes up.
    flight->target = Engine::Ref<Engine::RectTransform>(coin->rectTransform());
    flight->coinSprite = Art(kCoinArt);
    flight->soundService = wiring.soundService;

    // Held through the base type so that the wiring further down is written once for both kinds of
    // screen.
    LootController* controller = nullptr;
    if (super) {
        auto* made = root->AddComponent<SuperLootController>();
        made->superLootBottomBarView = Engine::Ref<SuperLootBottomBarView>(superBar);
        // These two events are made anew for each screen, unlike the brag event, so one screen's
        // pull never moves the character of another.
        made->pullCoinsEvent = std::make_shared<Core::Events::GameEvent>();
        made->superLootExit = std::make_shared<Core::Events::GameEvent>();
        if (character != nullptr) {
            Engine::Ref<SuperLootCharacter> pet(character);
            // The listener keeps a Ref instead of the raw pointer, because the event may be raised
            // after the character has been destroyed.
            made->pullCoinsEvent->RegisterListener([pet] {
                if (pet) {
                    pet->PullCoins();
                }
            });
            made->superLootExit->RegisterListener([pet] {
                if (pet) {
                    pet->Hide();
                }
            });
        }
        controller = made;
    } else {
        controller = root->AddComponent<LootControllerImpl>();
    }
    // All of this has to be in place before the screen wakes: a service still unset at that point
    // is taken from the service locator instead.
    controller->lootTargetBar = Engine::Ref<LootTargetBar>(targetBar);
    controller->lootBottomBarView = Engine::Ref<LootBottomBarView>(view);
    controller->spinButton = Engine::Ref<Engine::Button>(spin);
    controller->covelContainer = Engine::Ref<Transform>(covel->transform());
    controller->animator = Engine::Ref<Engine::Animator>(screenAnimator);
    controller->defenderHolder = Engine::Ref<Transform>(defenders->transform());
    // Only the template's path is stored. The defender is not part of the screen until a blocked
    // loot calls for it.
    controller->defenderTemplate = LootScreenPaths::Defender;
    controller->tutorialHandActivator = Engine::Ref<GameObject>(hand->gameObject());
    controller->userModel = wiring.userModel;
    controller->apiService = wiring.apiService;
    controller->animationData = DefaultLootAnimationData();
    controller->errorEvent = wiring.errorEvent;
    // This has to be the very event the summary popups were registered with, or a press on their
    // brag button would not be heard here.
    controller->bragEvent = bragEvent;
    controller->covelService = wiring.covelService;
    controller->popupService = wiring.popupService;
    controller->soundService = wiring.soundService;
    controller->bragService = wiring.bragService;
    controller->analytics = wiring.analytics;
    // A Ref, so that coins landing after the screen is gone are ignored. The callback is set this
    // late because the controller did not exist yet when the flight was made.
    Engine::Ref<LootController> self(controller);
    flight->arrived = [self] {
        if (self) {
            self->OnCoinsReachedTarget();
        }
    };

    auto* screen = root->AddComponent<Analytics::Utils::ScreenBehaviour>();
    // The ordinary and the super screen report themselves to analytics under the same name.
    screen->screen = Analytics::ScreenNames::Loot;
    screen->screenType = Analytics::Events::ScreenType::FullScreen;
    return Made{controller, barRect, root->rectTransform()};
}

// Builds the defender in two parts: a root with the animator and the view, and a figure below it
// that does the moving. Resting at (0, 0) within the root, the figure can drop from any height
// without the root changing place.
GameObject* BuildDefender(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(LootScreenNames::Defender, parent);
    root->rectTransform()->set_sizeDelta(Vec2(200, 200));
    Image* figure = Picture("Figure", root->transform(), kDefenderArt, Vec2(200, 200), Vec2(0, 0),
                            Color(0.55f, 0.36f, 0.2f, 1));
    // Only the figure is hidden. The root stays active so that its animator can wait for the
    // trigger and raise the event on which LootDefenderView shows the figure.
    figure->gameObject()->SetActive(false);
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kDefenderController));
    auto* view = root->AddComponent<LootDefenderView>();
    view->figure = Engine::Ref<Engine::RectTransform>(figure->rectTransform());
    return root;
}

}  // namespace

// Returns a new object on each call, so changing the timings of one screen leaves the others
// alone. Apart from the delay set here, the values are LootAnimationData's own defaults.
std::shared_ptr<LootAnimationData> DefaultLootAnimationData() {
    auto data = std::make_shared<LootAnimationData>();
    data->defenderEnterDelay = 0.3f;
    return data;
}

void RegisterLootScreenTemplates(const LootScreenWiring& wiring, Engine::TemplateRegistry& registry) {
    // One event for everything registered here: the popups raise it, and both kinds of screen
    // listen to it. The templates hold it by shared pointer, so it lives as long as they do.
    auto bragEvent = std::make_shared<Core::Events::GameEvent>();
    RegisterLootPopupTemplates(LootPopupsWiring{bragEvent, wiring.texts}, registry);
    // The wiring is copied into the template because the screen is built later, when the caller's
    // object may no longer exist.
    registry.Register(LootScreenPaths::Screen, [wiring, bragEvent](Transform* parent) {
        return BuildScreen(parent, wiring, bragEvent, false).controller->gameObject();
    });
    registry.Register(LootScreenPaths::SuperScreen, [wiring, bragEvent](Transform* parent) {
        return BuildScreen(parent, wiring, bragEvent, true).controller->gameObject();
    });
    // The defender needs neither services nor events, so its template captures nothing.
    registry.Register(LootScreenPaths::Defender, [](Transform* parent) { return BuildDefender(parent); });
}

}  // namespace Tovu::Covel
