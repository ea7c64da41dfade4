/*
 * Builds the attack screen in code and registers it, its target button and the popups as
 * templates. Making the screen creates the layers from back to front, then adds the controller and
 * gives it their references and the services from the wiring. A chosen building travels over an
 * event made for that one screen to the controller, and a brag travels over an event shared with
 * the popups. The registration must come before the screen is made, since the layers refer to
 * their templates by name.
 */
#include "covel/attack/AttackScreenBuilder.h"

#include <any>
#include <utility>

#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenNames.h"
#include "core/events/ChannelBinding.h"
#include "covel/attack/AttackController.h"
#include "covel/attack/AttackTargetButton.h"
#include "covel/attack/AttackTargeting.h"
#include "covel/attack/AttackTopBar.h"
#include "covel/attacking/AttackingLayout.h"
#include "covel/attacking/AttackingLayoutBuilder.h"
#include "covel/attacking/SuperAttackPet.h"
#include "covel/attackpopups/AttackPopupTemplates.h"
#include "covel/views/AttackerImageViewLayout.h"
#include "covel/views/CovelViewTemplate.h"
#include "covel/views/CovelViewTemplates.h"
#include "covel/views/PackSprites.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "server/auth/FacebookUtils.h"
#include "server/dictionary/DictionaryTextItem.h"
#include "server/user/UserManager.h"

namespace Tovu::Covel {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

// The flat colours each piece falls back to when its picture is missing.
const Color kTopBar(0.42f, 0.12f, 0.12f, 0.92f);
const Color kFrame(1, 0.82f, 0.25f, 1);
const Color kBadge(0.95f, 0.55f, 0.1f, 1);
const Color kCrosshair(0.95f, 0.2f, 0.15f, 1);
const Color kRevenge(0.78f, 0.16f, 0.2f, 1);
const Color kFriends(0.25f, 0.45f, 0.85f, 1);
const Color kGold(1, 0.86f, 0.3f, 1);

const char* const kTopBarArt = "Art/AttackScreen/TopBar";
const char* const kFrameArt = "Art/AttackScreen/ProfileFrame";
const char* const kProfilePlaceholderArt = "Art/AttackScreen/ProfilePlaceholder";
const char* const kBadgeArt = "Art/AttackScreen/MultiplierBadge";
const char* const kCrosshairArt = "Art/AttackScreen/Crosshair";
const char* const kRevengeArt = "Art/AttackScreen/RevengeButton";
const char* const kFriendsArt = "Art/AttackScreen/FriendsButton";

// Stretched to its parent, so children placed by offsets from the middle land at the same spot in
// each layer.
GameObject* Filling(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::CreateUI(name, parent);
    UiFactory::Stretch(*object->rectTransform());
    return object;
}

// An image of its built-in picture, or a box of its colour without it.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color fallback,
               const std::string& art) {
    std::shared_ptr<Engine::Sprite> sprite = PackSprites::LoadBuiltIn(art);
    // Read before the call below: the order in which arguments are evaluated is not fixed, so
    // testing the sprite next to std::move(sprite) might find it already empty.
    const bool drawn = sprite != nullptr;
    Image* image =
        UiFactory::CreateImage(name, parent, size, drawn ? Color::White() : fallback, std::move(sprite));
    // Pictures and labels here are decoration; as raycast targets they would catch taps meant for
    // a button beneath them.
    image->set_raycastTarget(false);
    image->rectTransform()->set_anchoredPosition(at);
    return image;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 at, Color color = Color::White()) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    label->set_color(color);
    label->rectTransform()->set_anchoredPosition(at);
    return label;
}

// A button drawn by its built-in picture (which carries its label), or a box of its colour with the label.
Engine::Button* Button(const std::string& name, Transform* parent, const std::string& label, Vec2 size,
                       Vec2 at, Color color, const std::string& art) {
    Engine::Button* button = UiFactory::CreateButton(name, parent, size, label, color);
    button->gameObject()->rectTransform()->set_anchoredPosition(at);
    // The caption is made in either case and hidden when there is a picture, as the text would
    // otherwise be drawn over the one in the picture. The white tint leaves the picture's own
    // colours unchanged.
    Text* caption = button->GetComponentInChildren<Text>();
    if (std::shared_ptr<Engine::Sprite> picture = PackSprites::LoadBuiltIn(art)) {
        auto* image = button->GetComponent<Image>();
        image->set_sprite(std::move(picture));
        image->set_color(Color::White());
        if (caption != nullptr) {
            caption->gameObject()->SetActive(false);
        }
    } else if (caption != nullptr) {
        caption->set_fontSize(26);
        caption->set_alignment(Engine::TextAnchor::MiddleCenter);
    }
    return button;
}

// Under the game's own top bar (its 80 px band of counters stays over the attack screen).
AttackTopBar* MakeTopBar(Transform* parent, const AttackScreenWiring& wiring) {
    // The bar is 132 high around 318 above the middle, so its top edge is at 384. On a screen 960
    // high the edge is at 480, which leaves 96 px for the band of 80.
    Image* bar =
        Picture(AttackScreenNames::TopBar, parent, Vec2(520, 132), Vec2(0, 318), kTopBar, kTopBarArt);
    Transform* t = bar->transform();
    Image* frame = Picture("ProfileFrame", t, Vec2(112, 112), Vec2(-190, 0), kFrame, kFrameArt);
    // Until the target's own picture arrives: a round silhouette that fits inside the ring.
    std::shared_ptr<Engine::Sprite> silhouette = PackSprites::LoadBuiltIn(kProfilePlaceholderArt);
    const bool drawn = silhouette != nullptr;
    // 88 inside a frame of 112 leaves 12 px on each side for the ring.
    Image* picture =
        UiFactory::CreateImage("ProfileImage", frame->transform(), Vec2(88, 88),
                               drawn ? Color::White() : Color(0.85f, 0.85f, 0.9f, 1), std::move(silhouette));
    picture->set_raycastTarget(false);
    // The frame's ring goes over the square picture.
    picture->transform()->SetAsFirstSibling();

    Text* name = Label(AttackScreenNames::TargetName, t, "", 28, Vec2(320, 72), Vec2(40, 14), kGold);
    // The label starts empty because its wording comes from the dictionary, by context and key,
    // with the target's name put in later; that is why it is marked as dynamic.
    auto* item = name->gameObject()->AddComponent<Dictionary::DictionaryTextItem>();
    item->uiText = Engine::Ref<Text>(name);
    item->config = wiring.texts;
    item->contextId = AttackTopBar::kTextContext;
    item->key = AttackTopBar::kTargetNameKey;
    item->isDynamic = true;
    Label("Hint", t, "Tap a building to fire!", 22, Vec2(300, 34), Vec2(40, -34));

    // The badge hangs over the bar's lower edge: it reaches down to -40 - 42 = -82, while the bar
    // ends at -66. To the right it stops at 256, just inside the bar's 260.
    Image* badge =
        Picture(AttackScreenNames::MultiplierBadge, t, Vec2(84, 84), Vec2(214, -40), kBadge, kBadgeArt);
    Label("Times", badge->transform(), "x", 26, Vec2(24, 40), Vec2(-18, -2));
    Text* multiplier = Label("Multiplier", badge->transform(), "1", 34, Vec2(56, 48), Vec2(8, 0));
    // Hidden from the start, so a multiplier of 1 never flashes the badge before the real number
    // is known.
    badge->gameObject()->SetActive(false);

    auto* topBar = bar->gameObject()->AddComponent<AttackTopBar>();
    topBar->profileImage = Engine::Ref<Image>(picture);
    topBar->targetName = Engine::Ref<Text>(name);
    topBar->multiplier = Engine::Ref<Text>(multiplier);
    topBar->multiplyLabel = Engine::Ref<GameObject>(badge->gameObject());
    return topBar;
}

GameObject* TargetButton(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    Engine::Button* button = Button(AttackScreenPaths::TargetButton, parent, "+", Vec2(96, 96), Vec2(0, 0),
                                    kCrosshair, kCrosshairArt);
    // The reference is set while the build scope is still open, so the component is complete when
    // the scope ends on return.
    button->gameObject()->AddComponent<AttackTargetButton>()->button = Engine::Ref<Engine::Button>(button);
    return button->gameObject();
}

// The screen's own hearing of a channel, for as long as its object is enabled.
template <class Channel>
void Bind(GameObject* object, std::shared_ptr<Channel> channel, typename Channel::Action handler) {
    // Channel has to be named by the caller, as it cannot be deduced from a lambda; the lambda is
    // then converted to that channel's Action.
    auto* binding = object->AddComponent<Core::Events::ChannelBinding<Channel>>();
    binding->channel = std::move(channel);
    binding->handler = std::move(handler);
}

// A function given in the wiring wins over the default. Without one, sign-in and connecting go to
// the user manager, and stay empty if there is none; the permission question has a default in
// either case.
void WireFacebook(AttackController& controller, const AttackScreenWiring& wiring) {
    std::shared_ptr<Managers::UserManager> users = wiring.userManager;
    controller.isFacebookLoggedIn = wiring.isFacebookLoggedIn;
    if (!controller.isFacebookLoggedIn && users) {
        // The shared pointer is captured by value, so the manager lives at least as long as the
        // controller holds this function.
        controller.isFacebookLoggedIn = [users] { return users->IsFacebookLoggedIn(); };
    }
    controller.hasUserFriendsPermission = wiring.hasUserFriendsPermission;
    if (!controller.hasUserFriendsPermission) {
        controller.hasUserFriendsPermission = [] {
            return Services::FacebookUtils::HasUserFriendsPermission();
        };
    }
    controller.connectWithFacebook = wiring.connectWithFacebook;
    if (!controller.connectWithFacebook && users) {
        controller.connectWithFacebook = [users] { return users->ConnectWithFacebook(); };
    }
}

// Siblings are drawn in the order they are made: the covel lies at the back, then attackers,
// targeting and the cannon, with the top bar over all of them. Moving a block here changes what
// covers what.
GameObject* AttackScreen(Transform* parent, const AttackScreenWiring& wiring,
                         const std::shared_ptr<Core::Events::GameEvent>& bragEvent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = Filling("AttackScreen", parent);
    GameObject* covelHolder = Filling("CovelHolder", root->transform());
    GameObject* attackers = Filling("AttackerLayout", root->transform());
    auto* attackerLayout = attackers->AddComponent<AttackerImageViewLayout>();
    attackerLayout->attackerImageTemplate = CovelViewResources::AttackerPortrait;

    // Made anew for each screen, so a press on one screen's building cannot reach another screen's
    // controller. The targeting layer and the binding further down must share this same object.
    auto attackTargetEvent = std::make_shared<Core::Events::GameEventArg>();
    // The target buttons and the target-changing buttons come and go together: only while choosing.
    GameObject* targetingObject = Filling("AttackTargeting", root->transform());
    GameObject* targets = Filling("TargetsHolder", targetingObject->transform());
    auto* targeting = targetingObject->AddComponent<AttackTargeting>();
    targeting->targetTemplate = AttackScreenPaths::TargetButton;
    targeting->targetsHolder = Engine::Ref<Transform>(targets->transform());
    targeting->attackTargetEvent = attackTargetEvent;

    AttackingLayoutWiring layoutWiring;
    layoutWiring.screenShakeEvent = wiring.screenShakeEvent;
    layoutWiring.soundService = wiring.soundService;
    layoutWiring.hapticsService = wiring.hapticsService;
    // The pet is made for every screen and shown only when the spin's attack is a super attack.
    layoutWiring.super = true;
    AttackingLayout* attacking = BuildAttackingLayout(root->transform(), layoutWiring);

    AttackTopBar* topBar = MakeTopBar(root->transform(), wiring);
    // The parent is the targeting layer and not the root, so hiding that layer during an attack
    // takes this button away along with the crosshairs.
    Engine::Button* revenge = Button(AttackScreenNames::RevengeButton, targetingObject->transform(),
                                     "REVENGE", Vec2(180, 96), Vec2(160, -410), kRevenge, kRevengeArt);
    Engine::Button* friends = Button(AttackScreenNames::FriendsButton, targetingObject->transform(),
                                     "FRIENDS", Vec2(180, 96), Vec2(-160, -410), kFriends, kFriendsArt);
    // The social popups it opens are not in the game yet.
    friends->gameObject()->SetActive(false);

    // The controller comes after the layers because it is handed references to them, and all of
    // this happens inside the build scope opened at the top.
    auto* controller = root->AddComponent<AttackController>();
    controller->covelHolder = Engine::Ref<Transform>(covelHolder->transform());
    controller->topBar = Engine::Ref<AttackTopBar>(topBar);
    controller->targetingLayout = Engine::Ref<AttackTargeting>(targeting);
    controller->attackingLayout = Engine::Ref<AttackingLayout>(attacking);
    controller->attackerLayout = Engine::Ref<AttackerImageViewLayout>(attackerLayout);
    if (attacking != nullptr) {
        // The true argument includes inactive objects; a pet that is still hidden would not be
        // found without it. With no attacking layout the reference stays empty.
        controller->superAttackPet = Engine::Ref<SuperAttackPet>(
            attacking->gameObject()->GetComponentInChildren<SuperAttackPet>(true));
    }
    controller->profileImageTemplate = CovelViewResources::AttackerPortrait;
    controller->apiService = wiring.apiService;
    controller->userModel = wiring.userModel;
    controller->covelService = wiring.covelService;
    controller->popupService = wiring.popupService;
    controller->bragService = wiring.bragService;
    controller->analytics = wiring.analytics;
    controller->startLoadingEvent = wiring.startLoadingEvent;
    controller->endLoadingEvent = wiring.endLoadingEvent;
    controller->errorEvent = wiring.errorEvent;
    controller->fireEvent = wiring.fireEvent;
    controller->exitAttackEvent = wiring.exitAttackEvent;
    controller->currentCovelBundleId = wiring.currentCovelBundleId;
    controller->loadCovelBuildings = wiring.loadCovelBuildings;
    WireFacebook(*controller, wiring);

    // The handlers below hold this reference and test it on each call, so a click or event that
    // arrives after the controller is gone does nothing.
    Engine::Ref<AttackController> self(controller);
    revenge->onClick.Add([self] {
        if (self) {
            self->HandleRevengeClick();
        }
    });
    friends->onClick.Add([self] {
        if (self) {
            self->HandleFriendsClick();
        }
    });
    Bind<Core::Events::GameEventArg>(root, attackTargetEvent, [self](const std::any& payload) {
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing, so anything but a std::string is ignored, a const char* included.
        const auto* tag = std::any_cast<std::string>(&payload);
        if (self && tag != nullptr) {
            self->HandleAttackTarget(*tag);
        }
    });
    Bind<Core::Events::GameEvent>(root, bragEvent, [self] {
        if (self) {
            self->HandleBragRequested();
        }
    });

    auto* screen = root->AddComponent<Analytics::Utils::ScreenBehaviour>();
    screen->screen = Analytics::ScreenNames::Attack;
    screen->screenType = Analytics::Events::ScreenType::FullScreen;
    return root;
}

}  // namespace

// One brag event is chosen here and given to both the popups and the screen. If each made its own,
// the popup's brag button would raise an event that the controller does not hear.
void RegisterAttackScreenTemplates(const AttackScreenWiring& wiring, Engine::TemplateRegistry& registry) {
    RegisterCovelViewAssetTypes();
    RegisterCovelViewTemplates(registry);
    std::shared_ptr<Core::Events::GameEvent> bragEvent =
        wiring.bragEvent ? wiring.bragEvent : std::make_shared<Core::Events::GameEvent>();
    RegisterAttackPopupTemplates(AttackPopupsWiring{bragEvent, wiring.texts}, registry);
    registry.Register(AttackScreenPaths::TargetButton,
                      [](Transform* parent) { return TargetButton(parent); });
    // The wiring is captured by value because the screen is made later, when the caller's object
    // may no longer exist.
    registry.Register(AttackScreenPaths::Screen, [wiring, bragEvent](Transform* parent) {
        return AttackScreen(parent, wiring, bragEvent);
    });
}

}  // namespace Tovu::Covel
