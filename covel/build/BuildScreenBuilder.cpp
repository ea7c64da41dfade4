/*
 * Puts together the build screen, the view over a finished covel, its ribbon and a covel progress
 * bar in code, as trees of UI objects with components attached and their references filled in.
 * RegisterBuildScreenTemplates stores a factory for each of the first three under its path, and
 * each factory returns the root object it made. The screen and complete-view factories hold their
 * own copy of the wiring, so the shared channels, models and services live at least as long as
 * they do. Child objects are made before the controller that refers to them. BuildCovelProgressBar
 * uses no template and is called directly.
 */
#include "covel/build/BuildScreenBuilder.h"

#include <string>
#include <vector>

#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenNames.h"
#include "core/events/ChannelBinding.h"
#include "core/events/UIActionType.h"
#include "core/text/TextSprite.h"
#include "core/widgets/UIActionButton.h"
#include "covel/build/BuildAvailableNotification.h"
#include "covel/build/BuildController.h"
#include "covel/build/CovelCompleteController.h"
#include "covel/build/CovelProgressView.h"
#include "covel/buildmenus/BuildMenuTemplates.h"
#include "covel/buildmenus/BuildMenusLayout.h"
#include "covel/buildmenus/UpgradeButtonAssets.h"
#include "covel/buildmenus/UpgradeButtonsLayout.h"
#include "covel/views/AttackerImageViewLayout.h"
#include "covel/views/BuildingsLayout.h"
#include "covel/views/CovelViewTemplate.h"
#include "covel/views/CovelViewTemplates.h"
#include "covel/views/PackSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Math.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "server/models/UserModel.h"

namespace Tovu::Covel {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

// The flat placeholder look of the screen's own controls.
const Color kBackButton(0.22f, 0.5f, 0.85f, 1);
const Color kBuildModeButton(0.95f, 0.62f, 0.18f, 1);
const char* const kSlotsButtonArt = "Art/Buttons/Slots";
const char* const kBuildModeButtonArt = "Art/Buttons/BuildMode";
const Color kBadge(0.9f, 0.2f, 0.2f, 1);
const Color kBarBack(0, 0, 0, 0.45f);
const Color kBarFill(0.45f, 0.85f, 0.35f, 1);
const Color kMask(0, 0, 0, 0.6f);
const Color kPanel(0.18f, 0.2f, 0.26f, 0.97f);
const Color kGold(1, 0.82f, 0.25f, 1);
const Color kNextButton(0.33f, 0.62f, 0.36f, 1);
const Color kBragButton(0.25f, 0.4f, 0.75f, 1);
const Color kRibbon(0.75f, 0.2f, 0.45f, 1);
const Color kBear(0.55f, 0.36f, 0.2f, 1);
const char* const kMascotArt = "Art/Covel/CovelCompleteMascot";

constexpr const char* kBadgeController = R"({
  "parameters": [{"name": "highlight", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true,
     "transitions": [{"to": "highlight", "conditions": [{"parameter": "highlight", "mode": "If"}]}]},
    {"name": "highlight", "length": 0.4, "transitions": [{"to": "idle", "exitTime": 1}]}
  ]}]
})";

// The same shape as the badge's machine, but with the trigger "para" and a wave of length 1.2. One
// trigger gives one wave, since leaving "wave" needs no condition.
constexpr const char* kBearController = R"({
  "parameters": [{"name": "para", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true,
     "transitions": [{"to": "wave", "conditions": [{"parameter": "para", "mode": "If"}]}]},
    {"name": "wave", "length": 1.2, "transitions": [{"to": "idle", "exitTime": 1}]}
  ]}]
})";

// Stretching ties the object's size to its parent, so the layers made with this need no size of
// their own.
GameObject* Filling(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::CreateUI(name, parent);
    UiFactory::Stretch(*object->rectTransform());
    return object;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 at, Color color = Color::White()) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    // Text takes no pointer hits, so a press on a label reaches the control under it.
    label->set_raycastTarget(false);
    label->set_color(color);
    label->rectTransform()->set_anchoredPosition(at);
    return label;
}

// A button drawn by its built-in picture (which carries its label), or, without the picture, a box of its
// colour with the label written on it.
Engine::Button* Button(const std::string& name, Transform* parent, const std::string& label, Vec2 size,
                       Vec2 at, Color color, const std::string& art) {
    Engine::Button* button = UiFactory::CreateButton(name, parent, size, label, color);
    button->gameObject()->rectTransform()->set_anchoredPosition(at);
    Text* caption = button->GetComponentInChildren<Text>();
    // A null result is an ordinary case here: the button then keeps the colour it was created with
    // and its written caption.
    if (std::shared_ptr<Engine::Sprite> picture = PackSprites::LoadBuiltIn(art)) {
        auto* image = button->GetComponent<Engine::Image>();
        image->set_sprite(std::move(picture));
        // The image colour tints the sprite, so the placeholder colour from creation must give way
        // to white for the picture to keep its own colours.
        image->set_color(Color::White());
        if (caption != nullptr) {
            // The picture already carries the words. The caption is hidden, not destroyed, so code
            // that looks for it among inactive children can still find it.
            caption->gameObject()->SetActive(false);
        }
    } else if (caption != nullptr) {
        caption->set_fontSize(28);
        caption->set_alignment(Engine::TextAnchor::MiddleCenter);
    }
    return button;
}

// The result is never null: if the database has no such asset, a default-constructed one takes its
// place, and the layout can hold it like a loaded one.
std::shared_ptr<UpgradeButtonAssets> ButtonSprites() {
    auto assets = Engine::AssetDatabase::Shared().Load<UpgradeButtonAssets>(UpgradeButtonAssets::Path);
    return assets ? assets : std::make_shared<UpgradeButtonAssets>();
}

// The build-mode button's count of affordable upgrades: a red disc whose text the screen writes, and which
// also counts by itself (with its highlight) as the gold changes.
Text* MakeBadge(Transform* button, const BuildScreenWiring& wiring) {
    // Offsets count from the button's centre. On the 200 x 96 build button, a 44 wide disc at (78,
    // 36) spans 56 to 100 across, ending flush with the right edge, and 14 to 58 up, standing 10
    // above the top edge at 48.
    Image* badge =
        UiFactory::CreateImage(BuildScreenNames::AvailableUpgradesBadge, button, Vec2(44, 44), kBadge);
    // The disc lies over the button, so it must let presses through to it.
    badge->set_raycastTarget(false);
    badge->rectTransform()->set_anchoredPosition(Vec2(78, 36));
    Text* count = Label("Count", badge->transform(), "0", 26, Vec2(44, 44), Vec2(0, 0));
    GameObject* holder = GameObject::CreateUI("IconHolder", button);
    // At the button's upper left corner, clear of the label its picture carries.
    holder->rectTransform()->set_anchoredPosition(Vec2(-96, 30));

    auto* animator = badge->gameObject()->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kBadgeController));
    // The notification lives on the button, which stays active while the badge hides.
    auto* notification = button->gameObject()->AddComponent<BuildAvailableNotification>();
    // These fields are set by hand because nothing else links the notification to the badge, which
    // is a child of the button and not on the same object.
    notification->userModel = wiring.userModel;
    notification->upgradeCountBadge = Engine::Ref<Text>(count);
    notification->animator = Engine::Ref<Engine::Animator>(animator);
    // Without a user model the gold is null as well, so the notification gets both or neither.
    notification->gold = wiring.userModel ? wiring.userModel->gold : nullptr;
    notification->buildIndicatorIconHolder = Engine::Ref<Transform>(holder->transform());
    // The channel is optional. Without it no binding is made, and this route to a recount is
    // simply absent.
    if (wiring.userDataUpdated) {
        auto* binding =
            button->gameObject()->AddComponent<Core::Events::ChannelBinding<Core::Events::GameEvent>>();
        binding->channel = wiring.userDataUpdated;
        Engine::Ref<BuildAvailableNotification> ref(notification);
        // The handler keeps a checked reference instead of a raw pointer, so an event that arrives
        // after the notification is gone does nothing.
        binding->handler = [ref] {
            if (ref) {
                ref->OnUserDataUpdated();
            }
        };
    }
    return count;
}

// The bar of the covel's progress under the top bar.

GameObject* BuildScreen(Transform* parent, const BuildScreenWiring& wiring) {
    // The scope lasts until the function returns, so every component below is added and has its
    // fields filled within it.
    Engine::SceneManager::BuildScope build;
    GameObject* root = Filling("BuildScreen", parent);

    // The four layers are siblings created from back to front: buildings, attackers, upgrade
    // buttons, menus. The two screen buttons follow them. Changing this order changes what covers
    // what.
    GameObject* buildings = Filling("BuildingsLayout", root->transform());
    auto* buildLayout = buildings->AddComponent<BuildingsLayout>();
    GameObject* attackers = Filling("AttackerLayout", root->transform());
    auto* attackerLayout = attackers->AddComponent<AttackerImageViewLayout>();
    // Layouts are given template paths, not objects. That is why registering the screen also
    // registers the covel view and build menu templates.
    attackerLayout->attackerImageTemplate = CovelViewResources::AttackerPortrait;
    GameObject* buttons = Filling("UpgradeButtonsLayout", root->transform());
    auto* upgradeLayout = buttons->AddComponent<UpgradeButtonsLayout>();
    upgradeLayout->buttonSprites = ButtonSprites();
    upgradeLayout->upgradeButtonTemplate = BuildMenuPaths::UpgradeButton;
    GameObject* menus = Filling("BuildMenusLayout", root->transform());
    auto* menuLayout = menus->AddComponent<BuildMenusLayout>();
    menuLayout->buildMenuTemplate = BuildMenuPaths::BuildMenu;

    // Laid out for a 540 wide parent, whose edges lie 270 from the centre. This button spans -250
    // to -70 and the build button 50 to 250, so both keep 20 to their edge, with 120 between them.
    Engine::Button* back = Button(BuildScreenNames::BackToSlotsButton, root->transform(), "SLOTS",
                                  Vec2(180, 96), Vec2(-160, -400), kBackButton, kSlotsButtonArt);
    // Without the action channel the button has nothing to raise: it stays, but does nothing.
    if (wiring.uiActionEvent) {
        auto* action = back->gameObject()->AddComponent<Core::UI::UIActionButton>();
        action->uiAction.type = Core::Events::UIActionType::Spin;
        action->gameEvent = wiring.uiActionEvent;
    }

    Engine::Button* mode = Button(BuildScreenNames::BuildModeButton, root->transform(), "BUILD",
                                  Vec2(200, 96), Vec2(150, -400), kBuildModeButton, kBuildModeButtonArt);
    Text* badge = MakeBadge(mode->transform(), wiring);

    // Added only now, because its references point at the layouts, the badge and the buttons made
    // above.
    auto* controller = root->AddComponent<BuildController>();
    controller->errorEvent = wiring.errorEvent;
    controller->toggleTopBar = wiring.toggleTopBarEvent;
    controller->userModel = wiring.userModel;
    controller->pendingActionsCount = wiring.pendingActionsCount;
    controller->apiService = wiring.apiService;
    controller->covelService = wiring.covelService;
    controller->buildLayout = Engine::Ref<BuildingsLayout>(buildLayout);
    controller->buildMenuLayout = Engine::Ref<BuildMenusLayout>(menuLayout);
    controller->upgradeLayout = Engine::Ref<UpgradeButtonsLayout>(upgradeLayout);
    controller->attackerLayout = Engine::Ref<AttackerImageViewLayout>(attackerLayout);
    controller->availableUpgradesBadge = Engine::Ref<Text>(badge);
    controller->backToSlotsButton = Engine::Ref<GameObject>(back->gameObject());
    controller->buildModeButton = Engine::Ref<Engine::Button>(mode);
    // Only the path is handed over, so the complete view does not exist until it is made from its
    // template.
    controller->covelCompleteViewPath = BuildScreenPaths::CovelCompleteView;
    // The layouts hear the screen's builds: the building animates, its control hides until the build ends.
    Engine::Ref<BuildingsLayout> buildRef(buildLayout);
    // The callbacks below are stored in the controller and may outlive a layout. Each therefore
    // captures checked references and tests them one by one, so a missing layout does not keep the
    // others from hearing the build.
    Engine::Ref<UpgradeButtonsLayout> upgradeRef(upgradeLayout);
    Engine::Ref<BuildMenusLayout> menuRef(menuLayout);
    // The string is the building's type, passed on unchanged so each layout can find its own entry
    // for it.
    controller->buildStarted.Add([buildRef, upgradeRef, menuRef](const std::string& type) {
        if (buildRef) {
            buildRef->OnBuildStarted(type);
        }
        if (upgradeRef) {
            upgradeRef->HandleBuildStarted(type);
        }
        if (menuRef) {
            menuRef->HandleBuildStarted(type);
        }
    });
    // The buildings layout is not told of the end through this callback; only the upgrade buttons
    // and the menus are.
    controller->buildDone.Add([upgradeRef, menuRef](const std::string& type) {
        if (upgradeRef) {
            upgradeRef->HandleBuildComplete(type);
        }
        if (menuRef) {
            menuRef->HandleBuildComplete(type);
        }
    });

    auto* screen = root->AddComponent<Analytics::Utils::ScreenBehaviour>();
    screen->screen = Analytics::ScreenNames::Build;
    screen->screenType = Analytics::Events::ScreenType::FullScreen;
    return root;
}

GameObject* CovelCompleteView(Transform* parent, const BuildScreenWiring& wiring) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = Filling("CovelCompleteView", parent);
    // The root itself carries the dark mask, so it covers the whole parent behind the panel.
    root->AddComponent<Image>()->set_color(kMask);
    Image* panel = UiFactory::CreateImage("Panel", root->transform(), Vec2(460, 520), kPanel);
    panel->rectTransform()->set_anchoredPosition(Vec2(0, -40));
    // From here on positions count from the panel's centre. The panel is 520 high, so its top is
    // at 260; the title at 215, 56 high, reaches 243 and stays 17 below it.
    Transform* p = panel->transform();
    Label("Title", p, "<b>COVEL COMPLETE!</b>", 34, Vec2(440, 56), Vec2(0, 215), kGold);
    // An empty holder at the same place as the income title below. The controller gets both of
    // them along with the ribbon's path, and a ribbon made here takes up the title's spot.
    GameObject* ribbonRoot = GameObject::CreateUI("RibbonRoot", p);
    ribbonRoot->rectTransform()->set_anchoredPosition(Vec2(0, 150));
    Text* incomeTitle = Label("CovelIncomeTitle", p, "Your covel now earns", 28, Vec2(420, 44), Vec2(0, 150));
    Text* earning =
        Label("CovelEarningMessage", p, "{0} gold every hour", 34, Vec2(420, 50), Vec2(0, 100), kGold);
    auto* earningText = earning->gameObject()->AddComponent<Core::TextSprite>();
    earningText->position = Core::TextSprite::Position::None;
    // The same string as the label's first text. Keep the two alike, or the wording changes once
    // the format is applied.
    earningText->textFormat = "{0} gold every hour";

    std::shared_ptr<Engine::Sprite> mascot = PackSprites::LoadBuiltIn(kMascotArt);
    Image* bear =
        UiFactory::CreateImage("Bear", p, Vec2(140, 140), mascot ? Color::White() : kBear, std::move(mascot));
    bear->set_raycastTarget(false);
    bear->rectTransform()->set_anchoredPosition(Vec2(0, -20));
    auto* bearAnimator = bear->gameObject()->AddComponent<Engine::Animator>();
    bearAnimator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kBearController));

    Engine::Button* next = Button(BuildScreenNames::NextCovelButton, p, "NEXT COVEL", Vec2(300, 88),
                                  Vec2(0, -140), kNextButton, "Art/Buttons/NextCovel");
    Engine::Button* brag = Button(BuildScreenNames::BragButton, p, "BRAG", Vec2(200, 72), Vec2(0, -225),
                                  kBragButton, "Art/Buttons/Brag");

    // As on the build screen, the controller comes last, when everything it refers to exists.
    auto* view = root->AddComponent<CovelCompleteController>();
    view->bearAnimator = Engine::Ref<Engine::Animator>(bearAnimator);
    view->bearDelay = 0.8f;
    view->covelEarningMessage = Engine::Ref<Core::TextSprite>(earningText);
    // The two configurations come from the user model, and both are null when the wiring has none.
    view->mapConfig = wiring.userModel ? wiring.userModel->mapConfig : nullptr;
    view->dailyIncomeConfig = wiring.userModel ? wiring.userModel->dailyIncome : nullptr;
    view->covelIncomeTitle = Engine::Ref<GameObject>(incomeTitle->gameObject());
    view->ribbonRoot = Engine::Ref<Transform>(ribbonRoot->transform());
    view->ribbonResourcePath = BuildScreenPaths::CovelRibbon;
    view->covelService = wiring.covelService;
    view->nextCovelButton = Engine::Ref<Engine::Button>(next);
    view->bragButton = Engine::Ref<Engine::Button>(brag);
    return root;
}

// Needs nothing from the wiring. At 420 wide it leaves 20 on either side of the 460 wide panel
// when centred in it.
GameObject* CovelRibbon(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    Image* ribbon = UiFactory::CreateImage("CovelRibbon", parent, Vec2(420, 56), kRibbon);
    ribbon->set_raycastTarget(false);
    Label("Title", ribbon->transform(), "", 30, Vec2(400, 50), Vec2(0, 0));
    return ribbon->gameObject();
}

}  // namespace

void RegisterBuildScreenTemplates(const BuildScreenWiring& wiring, Engine::TemplateRegistry& registry) {
    // The asset types take no registry argument, so they are registered outside `registry` even
    // when the caller passes its own. ButtonSprites loads one of them when a screen is built, so
    // they must be known by then.
    RegisterCovelViewAssetTypes();
    UpgradeButtonAssets::RegisterAssetType();
    RegisterCovelViewTemplates(registry);
    RegisterBuildMenuTemplates(registry);
    // The copy is taken now: replacing a pointer in the caller's wiring afterwards has no effect
    // on screens built later, while changes inside the shared objects are seen.
    registry.Register(BuildScreenPaths::Screen,
                      [wiring](Transform* parent) { return BuildScreen(parent, wiring); });
    registry.Register(BuildScreenPaths::CovelCompleteView,
                      [wiring](Transform* parent) { return CovelCompleteView(parent, wiring); });
    registry.Register(BuildScreenPaths::CovelRibbon, [](Transform* parent) { return CovelRibbon(parent); });
}

GameObject* BuildCovelProgressBar(Transform* parent, std::shared_ptr<User::CovelConfig> covel, Vec2 size) {
    Engine::SceneManager::BuildScope build;
    Image* back = UiFactory::CreateImage("CovelProgress", parent, size, kBarBack);
    back->set_raycastTarget(false);
    // The fill is 8 smaller each way, which leaves a border of 4 all round: a 200 x 20 bar gets a
    // 192 x 12 fill. Both sides of `size` must therefore be above 8.
    Image* fill = UiFactory::CreateImage("Fill", back->transform(), Vec2(size.x - 8, size.y - 8), kBarFill);
    fill->set_raycastTarget(false);
    // The fill amount only has a visible effect on an image of the filled type. It starts at 0, so
    // the bar is empty until the progress view writes a value.
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    fill->set_fillAmount(0);
    auto* progress = back->gameObject()->AddComponent<CovelProgressView>();
    progress->progressImage = Engine::Ref<Image>(fill);
    progress->covelConfig = std::move(covel);
    return back->gameObject();
}

}  // namespace Tovu::Covel
