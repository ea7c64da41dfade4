/*
 * Builds the object trees of the build menu and the upgrade button and registers a builder for
 * each under its template path. Instantiating a path runs its builder under the given parent. Both
 * builders take their pictures from LoadBuildMenuPicture and fall back to coloured boxes where it
 * returns null. They end by handing the finished parts to BuildMenuView or UpgradeButton, which do
 * the work from then on.
 */
#include "covel/buildmenus/BuildMenuTemplates.h"

#include <array>
#include <vector>

#include "core/popups/PlaceholderPopupArt.h"
#include "core/text/TextSprite.h"
#include "covel/buildmenus/BuildMenuView.h"
#include "covel/buildmenus/UpgradeButton.h"
#include "engine/base/Math.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

constexpr Vec2 kMenuSize(170, 190);
constexpr Vec2 kIconSize(104, 84);
constexpr Vec2 kOutlineSize(112, 92);
// The rows fill the card's half height of 95: the outline reaches up to 42 + 46 = 88 and the
// buttons down to -76 - 17 = -93. A taller row needs a taller card.
constexpr float kIconY = 42;
constexpr float kPipY = -12;
constexpr float kPipStep = 28;
constexpr Vec2 kPipSize(22, 22);
// Fixed when the menu is built, whatever the building's maximum; BuildMenuView lights no more pips
// than it finds in its list.
constexpr int kPipCount = 4;
constexpr float kCostY = -44;
constexpr Vec2 kCostBoxSize(140, 30);
constexpr Vec2 kCoinSize(26, 26);
constexpr float kButtonY = -76;
constexpr Vec2 kButtonSize(132, 34);
constexpr float kButtonFontSize = 24;
constexpr Vec2 kDoneSize(64, 64);
constexpr Vec2 kUpgradeButtonSize(80, 80);

const Color kCard(0.98f, 0.93f, 0.82f, 1);
const Color kOutline(0.16f, 0.12f, 0.25f, 0.55f);
const Color kPipSlot(0.27f, 0.22f, 0.36f, 1);
const Color kPipLit(1, 0.8f, 0.23f, 1);
const Color kCostBox(0.16f, 0.12f, 0.25f, 0.85f);
const Color kCoin(1, 0.8f, 0.2f, 1);
const Color kDone(0.36f, 0.78f, 0.35f, 1);
const Color kUpgradeFallback(0.36f, 0.78f, 0.35f, 1);

// An image with the picture at `art`, or a box of `fallback` while the art is missing.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const char* art,
               Color fallback) {
    // White leaves the sprite's own colours unchanged; the fallback colour is used only when there
    // is no sprite to tint.
    auto sprite = LoadBuildMenuPicture(art);
    Image* image = UiFactory::CreateImage(name, parent, size, sprite ? Color::White() : fallback, sprite);
    image->rectTransform()->set_anchoredPosition(at);
    return image;
}

GameObject* BuildMenu(Transform* parent) {
    // Keeps the menu from waking until this builder is done. BuildMenuView::Awake subscribes to
    // the buttons it finds at that moment, so waking before the fields are set would leave both
    // buttons without a handler.
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("BuildMenu", parent);
    root->rectTransform()->set_sizeDelta(kMenuSize);
    Transform* card =
        Picture("Card", root->transform(), kMenuSize, Vec2(), BuildMenuArt::Card, kCard)->transform();

    // Made before the icon so that the icon draws over it. It is 8 units larger each way, which
    // leaves a rim of about 4 units on each side.
    Image* outline = UiFactory::CreateImage("IconOutline", card, kOutlineSize, kOutline);
    outline->rectTransform()->set_anchoredPosition(Vec2(0, kIconY));
    outline->set_preserveAspect(true);
    outline->set_raycastTarget(false);
    Image* icon = UiFactory::CreateImage("Icon", card, kIconSize, Color::White());
    icon->rectTransform()->set_anchoredPosition(Vec2(0, kIconY));
    icon->set_preserveAspect(true);
    icon->set_raycastTarget(false);

    auto* menu = root->AddComponent<BuildMenuView>();
    menu->upgradeSprite = LoadBuildMenuPicture(BuildMenuArt::Pip);
    for (int i = 0; i < kPipCount; ++i) {
        // Centres the row on the card: for four pips the x values are -42, -14, 14 and 42.
        const float x = (static_cast<float>(i) - (kPipCount - 1) / 2.f) * kPipStep;
        Image* slot = Picture("PipSlot" + std::to_string(i), card, kPipSize, Vec2(x, kPipY),
                              BuildMenuArt::PipEmpty, kPipSlot);
        // The lit pip is a child of its slot, so hiding it leaves the empty slot in view. Its tint
        // is settled here, because the menu later changes only the sprite and the active state.
        Image* pip =
            UiFactory::CreateImage("Pip", slot->transform(), kPipSize,
                                   menu->upgradeSprite ? Color::White() : kPipLit, menu->upgradeSprite);
        pip->gameObject()->SetActive(false);
        // The order of this list is the order of the levels: index 0 is the leftmost pip and
        // lights first.
        menu->upgradeStatusImages.emplace_back(pip);
    }

    Image* costBox = UiFactory::CreateImage("CostBox", card, kCostBoxSize, kCostBox);
    costBox->rectTransform()->set_anchoredPosition(Vec2(0, kCostY));
    // The coin's centre lies at -70 + 18 = -52, so it ends at -39. The label is 100 wide and
    // shifted by 14, so it starts at -36 and the two don't overlap.
    Picture("Coin", costBox->transform(), kCoinSize, Vec2(-kCostBoxSize.x / 2 + 18, 0), BuildMenuArt::Coin,
            kCoin);
    // The label must stay a direct child of the box, since BuildMenuView takes the cost's parent
    // as the box to hide.
    Engine::Text* costLabel = UI::PlaceholderPopupArt::MakeLabel(
        "Cost", costBox->transform(), "0", 22, Vec2(kCostBoxSize.x - 40, kCostBoxSize.y), Vec2(14, 0));
    auto* cost = costLabel->gameObject()->AddComponent<Core::TextSprite>();
    cost->position = Core::TextSprite::Position::None;

    using UI::PlaceholderPopupArt::MakeButton;
    // Both buttons share one place, because the menu shows at most one of them at a time. The fix
    // button starts hidden until the data calls for it.
    Engine::Button* buildButton = MakeButton("BuildMenuBuildButton", card, "BUILD", kButtonSize,
                                             Vec2(0, kButtonY), UI::PlaceholderPopupArt::kButton);
    Engine::Button* fixButton = MakeButton("BuildMenuFixButton", card, "FIX", kButtonSize, Vec2(0, kButtonY),
                                           UI::PlaceholderPopupArt::kSecondButton);
    fixButton->gameObject()->SetActive(false);
    for (Engine::Button* button : {buildButton, fixButton}) {
        // The search has to take in inactive objects, as the fix button is already hidden here.
        if (auto* label = button->gameObject()->GetComponentInChildren<Engine::Text>(true)) {
            label->set_fontSize(kButtonFontSize);
        }
    }

    // Sits at y -58, across the cost and button rows. It can overlap them because those rows are
    // hidden whenever it is shown.
    Image* done = Picture("Done", card, kDoneSize, Vec2(0, kCostY - 14), BuildMenuArt::Done, kDone);
    done->gameObject()->SetActive(false);

    menu->icon = icon;
    menu->iconOutline = outline;
    menu->costTxt = cost;
    menu->buildButton = buildButton;
    menu->fixButton = fixButton;
    menu->doneView = done->gameObject();
    return root;
}

GameObject* UpgradeButtonTemplate(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    // Loaded before the button is made, because the button's tint depends on whether there is a
    // picture.
    auto sprite = LoadBuildMenuPicture(BuildMenuArt::Upgrade);
    Engine::Button* button = UiFactory::CreateButton("UpgradeButton", parent, kUpgradeButtonSize, {},
                                                     sprite ? Color::White() : kUpgradeFallback);
    auto* image = button->gameObject()->GetComponent<Image>();
    // The sprite may be null; the button then stays a box in the fallback colour.
    image->set_sprite(sprite);
    image->set_preserveAspect(true);
    auto* control = button->gameObject()->AddComponent<UpgradeButton>();
    control->button = button;
    control->icon = image;
    return button->gameObject();
}

}  // namespace

std::shared_ptr<Engine::Sprite> LoadBuildMenuPicture(const std::string& path) {
    Engine::AssetDatabase& assets = Engine::AssetDatabase::Shared();
    // Asking first means that Load isn't called for an absent path, so a missing picture stays an
    // ordinary case.
    if (path.empty() || !assets.Has(path)) {
        return nullptr;
    }
    std::shared_ptr<Engine::Object> asset = assets.Load(path);
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
        return sprite;
    }
    // A texture without width or height counts as missing, so the caller draws its coloured box.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset);
        texture != nullptr && texture->width() > 0 && texture->height() > 0) {
        return Engine::Sprite::Create(texture, path);
    }
    return nullptr;
}

// The builders capture nothing, so the registry can keep them after this call. Pictures are looked
// up when a template is instantiated, not here.
void RegisterBuildMenuTemplates(Engine::TemplateRegistry& registry) {
    registry.Register(BuildMenuPaths::BuildMenu, [](Transform* parent) { return BuildMenu(parent); });
    registry.Register(BuildMenuPaths::UpgradeButton,
                      [](Transform* parent) { return UpgradeButtonTemplate(parent); });
}

}  // namespace Tovu::Covel
