#include "slot/screen/SlotScreenBuilder.h"

#include <string>
#include <vector>

#include "core/events/ChannelBinding.h"
#include "core/ui/CollectAnimationTarget.h"
#include "core/ui/HighlightCanvas.h"
#include "core/ui/UIAnimatedItem.h"
#include "core/views/AnimatedDataView.h"
#include "core/views/NumberRunner.h"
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
#include "slot/controller/SlotController.h"
#include "slot/effects/CoinsFountainEffect.h"
#include "slot/effects/NextLootController.h"
#include "slot/effects/NextLootView.h"
#include "slot/gfx/IconArt.h"
#include "slot/reels/SlotView.h"
#include "slot/reels/SlotViewBuilder.h"
#include "slot/screen/ShieldIcons.h"
#include "slot/screen/SlotScreenStart.h"
#include "slot/views/SpinsBarView.h"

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
constexpr const char* kSpinButtonArt = "Art/Buttons/Spin";
constexpr const char* kCoinIcon = "Art/Icons/Coin";
constexpr const char* kSpinIcon = "Art/Icons/Spin";
constexpr const char* kShieldIcon = "Art/Icons/Shield";
constexpr const char* kLootIcon = "Art/Icons/Loot";

const Color kBackgroundColour(0.09f, 0.13f, 0.27f, 1);
const Color kBarColour(0, 0, 0, 0.35f);
const Color kCoinColour(1, 0.8f, 0.2f, 1);
const Color kSpinColour(0.35f, 0.75f, 1, 1);
const Color kShieldColour(0.45f, 0.85f, 0.55f, 1);
const Color kSpinButtonColour(0.95f, 0.45f, 0.2f, 1);
constexpr float kTopBarY = 440;
constexpr float kMaskFade = 0.25f;

// A picture from the shipped art, or a plain box of `fallback` while the art is missing.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, const char* art, Color fallback) {
    auto sprite = GFX::IconArt::Load(art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    image->set_preserveAspect(true);
    return image;
}

void Place(RectTransform* rect, Vec2 at) {
    rect->set_anchoredPosition(at);
}

// Where rewards land and which highlight lifts it above the dark mask.
void MarkTarget(GameObject* object, const std::vector<std::string>& collectTypes,
                const std::string& highlight) {
    for (const std::string& type : collectTypes) {
        object->AddComponent<GFX::CollectAnimationTarget>()->type = type;
    }
    if (!highlight.empty()) {
        object->AddComponent<UI::HighlightCanvas>()->id = highlight;
    }
}

Text* CounterText(const std::string& name, Transform* parent, Vec2 at, float width) {
    Text* text = UiFactory::CreateText(name, parent, "0", 30, Vec2(width, 50));
    text->set_alignment(Engine::TextAnchor::MiddleLeft);
    Place(text->rectTransform(), at);
    return text;
}

void BuildGoldCounter(Transform* bar, const SlotScreenWiring& wiring) {
    RectTransform* holder = UiFactory::CreateRect("GoldCounter", bar, Vec2(200, 64), Vec2(-160, 0));
    Image* icon = Picture("GoldIcon", holder, Vec2(56, 56), kCoinIcon, kCoinColour);
    Place(icon->rectTransform(), Vec2(-70, 0));
    MarkTarget(icon->gameObject(), {"TopBarGold"}, "TopBarGold");
    Text* text = CounterText("GoldText", holder, Vec2(40, 0), 140);
    auto* runner = text->gameObject()->AddComponent<UI::NumberRunner>();
    runner->uiText = text;
    auto* view = text->gameObject()->AddComponent<UI::AnimatedDataView>();
    view->numberAnimator = runner;
    view->data = wiring.userModel->gold;
}

void BuildSpinsCounter(Transform* bar, const SlotScreenWiring& wiring) {
    RectTransform* holder = UiFactory::CreateRect("SpinsCounter", bar, Vec2(180, 64), Vec2(50, 0));
    Image* icon = Picture("SpinsIcon", holder, Vec2(56, 56), kSpinIcon, kSpinColour);
    Place(icon->rectTransform(), Vec2(-60, 0));
    MarkTarget(icon->gameObject(), {"Spins", "SpinsBar", "TopBarSpins"}, "Spins");
    Text* text = CounterText("SpinsText", holder, Vec2(40, 0), 120);
    auto* view = text->gameObject()->AddComponent<UI::SpinsBarView>();
    view->model = wiring.userModel->spinConfig;
    view->uiText = text;
}

void BuildShields(Transform* bar, const SlotScreenWiring& wiring) {
    RectTransform* holder = UiFactory::CreateRect("Shields", bar, Vec2(130, 64), Vec2(200, 0));
    holder->gameObject()->AddComponent<UI::HighlightCanvas>()->id = "Shields";
    MarkTarget(holder->gameObject(), {"Shields"}, "");
    auto* icons = holder->gameObject()->AddComponent<ShieldIcons>();
    icons->shieldModel = wiring.userModel->shieldModel;
    icons->visibleShields = wiring.visibleShields;
    for (int i = 0; i < 3; ++i) {
        Image* icon =
            Picture("Shield" + std::to_string(i + 1), holder, Vec2(40, 40), kShieldIcon, kShieldColour);
        Place(icon->rectTransform(), Vec2(-42.f + 42.f * static_cast<float>(i), 0));
        MarkTarget(icon->gameObject(), {"Shield" + std::to_string(i + 1)}, "");
        icons->icons.emplace_back(icon);
    }
}

// The dark mask: a dim layer over the screen, faded in and out by its own tweens, under the lifted elements.
UI::UIAnimatedItem* BuildDarkMask(Transform* parent) {
    Image* dim = UiFactory::CreateImage("DarkMask", parent, Vec2(), Color(0, 0, 0, 0.65f));
    UiFactory::Stretch(*dim->rectTransform());
    auto* canvas = dim->gameObject()->AddComponent<Engine::Canvas>();
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(10);
    auto* group = dim->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Ref<Engine::CanvasGroup> groupRef(group);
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
    item->SetTweensIds();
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
    Place(panel->rectTransform(), Vec2(0, -110));
    panel->gameObject()->AddComponent<UI::HighlightCanvas>()->id = "NextLoot";
    Image* picture = UiFactory::CreateImage("NextLootImage", panel->transform(), Vec2(60, 60));
    Place(picture->rectTransform(), Vec2(-140, 0));
    Text* caption =
        UiFactory::CreateText("NextLootCaption", panel->transform(), "NEXT LOOT", 18, Vec2(220, 24));
    caption->set_alignment(Engine::TextAnchor::MiddleLeft);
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
    panel->gameObject()->SetActive(false);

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
    backdrop->set_raycastTarget(false);

    Image* bar = UiFactory::CreateImage("TopBar", root, Vec2(540, 80), kBarColour);
    Place(bar->rectTransform(), Vec2(0, kTopBarY));
    BuildGoldCounter(bar->transform(), wiring);
    BuildSpinsCounter(bar->transform(), wiring);
    BuildShields(bar->transform(), wiring);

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

    auto spinArt = GFX::IconArt::Load(kSpinButtonArt);
    Engine::Button* spin = UiFactory::CreateButton("SpinButton", root, Vec2(240, 120), spinArt ? "" : "SPIN",
                                                   spinArt ? Color::White() : kSpinButtonColour);
    if (spinArt) {
        spin->GetComponent<Image>()->set_sprite(spinArt);
    }
    Place(spin->GetComponent<RectTransform>(), Vec2(0, -260));
    spin->gameObject()->AddComponent<UI::HighlightCanvas>()->id = "SpinButton";
    std::shared_ptr<Core::Events::GameEvent> request = wiring.requestSpinEvent;
    spin->onClick.Add([request] {
        if (request) {
            request->Raise();
        }
    });
    screen.spinButton = spin;

    UI::UIAnimatedItem* mask = BuildDarkMask(root);

    auto* fountain = root->gameObject()->AddComponent<CoinsFountainEffect>();
    fountain->parent = view->animationParent();
    view->coinsFountainEffect = fountain;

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

    auto* requests = controllerObject->AddComponent<Core::Events::ChannelBinding<Core::Events::GameEvent>>();
    requests->channel = wiring.requestSpinEvent;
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
