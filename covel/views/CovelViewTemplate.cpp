/*
 * Builds a covel's view in code from the positions and sizes its template holds. Instantiate makes
 * the root and background, has BuildSlot make each slot with its building view and controller,
 * then wires them into the CovelView component. The root is returned without waiting for the
 * background picture, which replaces a plain colour when its load ends. What the buildings show
 * comes later still, through CovelView::SetData.
 */
#include "covel/views/CovelViewTemplate.h"

#include <exception>
#include <memory>

#include "core/logger/TovuLogger.h"
#include "covel/views/AnimatedBuildingIcon.h"
#include "covel/views/BuildItemAnimationController.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/BuildUpgradeScaleData.h"
#include "covel/views/CovelView.h"
#include "covel/views/PackSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

using Engine::GameObject;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

// Shown until the pack's background arrives: the sky of a fair day.
const Engine::Color kBackgroundWait(0.62f, 0.84f, 0.97f, 1);
// Sizes of the anchors, so that what the build screen places there sits where it is drawn.
constexpr Vec2 kUpgradeButtonSize(80, 80);
// The layout test in CovelView_test.cpp repeats this size and the upgrade button's as plain
// numbers; a change here has to be made there too.
constexpr Vec2 kBuildMenuSize(170, 190);
// The same 64 x 64 as the "AttackerPortrait" template, so the portrait fills its anchor exactly.
constexpr Vec2 kAttackerSize(64, 64);

// The size is a box the art fits into without being stretched, and touches pass through the
// picture to whatever lies beneath.
Engine::Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at) {
    Engine::Image* image = UiFactory::CreateImage(name, parent, size);
    image->rectTransform()->set_anchoredPosition(at);
    image->set_raycastTarget(false);
    image->set_preserveAspect(true);
    image->gameObject()->SetActive(false);  // until the building's data says what it shows
    return image;
}

Transform* Anchor(const std::string& name, Transform* parent, Vec2 size, Vec2 at) {
    return UiFactory::CreateRect(name, parent, size, at);
}

Transform* BuildSlot(const CovelViewSlot& slot, Transform* root) {
    GameObject* slotObject = GameObject::CreateUI("Slot_" + slot.tag, root);
    // The tag is what CovelView::SetData and GetByTag match against, so it has to equal the
    // building type in the data.
    slotObject->set_tag(slot.tag);
    slotObject->rectTransform()->set_anchoredPosition(CovelViewTemplate::DesignToView(slot.position));
    slotObject->rectTransform()->set_sizeDelta(slot.size);

    // Has to be a direct child of the slot: CovelView reads the tag from the view's immediate
    // parent and looks no higher.
    GameObject* building = GameObject::CreateUI("Building_" + slot.tag, slotObject->transform());
    UiFactory::Stretch(*building->rectTransform());
    // The pictures are made from back to front. For a 128 x 128 slot the underlay is 160 x 64 with
    // its centre about 41 units below the slot's, and the dirt is about 115 x 115, about 6 units
    // below.
    Transform* at = building->transform();
    // The underlay spreads under the building's foot, the dirt lies over its picture.
    Engine::Image* ground = Picture("DamageGround", at, Vec2(slot.size.x * 1.25f, slot.size.y * 0.5f),
                                    Vec2(0, -slot.size.y * 0.32f));
    Engine::Image* icon = Picture("Icon", at, slot.size, Vec2());
    Engine::Image* dirt = Picture("DamageDirt", at, slot.size * 0.9f, Vec2(0, -slot.size.y * 0.05f));
    Transform* animationRoot = Anchor("AnimationRoot", at, slot.size, Vec2());
    Transform* upgrade = Anchor("UpgradeButtonContainer", at, kUpgradeButtonSize, slot.upgradeButton);
    Transform* menu = Anchor("BuildMenuHolder", at, kBuildMenuSize, slot.buildMenu);
    Transform* attacker = Anchor("AttackerHolder", at, kAttackerSize, slot.attacker);

    auto* view = building->AddComponent<BuildItemView>();
    view->icon = icon;
    view->damageGround = ground;
    view->damageDirt = dirt;
    view->animationRoot = animationRoot;
    view->upgradeButtonContainer = upgrade;
    view->buildMenuHolder = menu;
    view->AttackerHolder = attacker->gameObject();
    view->hasAnimatedIcon = slot.hasAnimatedIcon;
    // Goes on the building view's own object, because BuildingsLayout asks the view for this
    // component without searching its children.
    auto* animation = building->AddComponent<BuildItemAnimationController>();
    animation->view = view;
    return slotObject->transform();
}

}  // namespace

// Moves the origin from the top-left corner to the centre and turns y over. With the 540 x 960
// design, (150, 300) becomes (150 - 270, 480 - 300) = (-120, 180), and the design's centre (270,
// 480) becomes (0, 0).
Vec2 CovelViewTemplate::DesignToView(Vec2 position) {
    return Vec2(position.x - kDesignWidth / 2, kDesignHeight / 2 - position.y);
}

GameObject* CovelViewTemplate::Instantiate(Transform* parent) const {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(CovelView::FileName, parent);
    UiFactory::Stretch(*root->rectTransform());
    Engine::Image* bg = UiFactory::CreateImage(CovelView::BackgroundName, root->transform(),
                                               Vec2(kDesignWidth, kDesignHeight), kBackgroundWait);
    UiFactory::Stretch(*bg->rectTransform());
    bg->set_raycastTarget(false);

    std::vector<Engine::Ref<Transform>> slots;
    // Slots are created and listed in the order of `buildings`, so the n-th container is the
    // parent of the n-th building view in CovelView::Items().
    for (const CovelViewSlot& slot : buildings) {
        slots.emplace_back(BuildSlot(slot, root->transform()));
    }
    auto* view = root->AddComponent<CovelView>();
    view->backGround = bg;
    view->SetContainers(std::move(slots));

    // The load may end after the view is gone. The callback therefore holds a Ref it can test, and
    // its own copy of the name instead of reaching into this template.
    Engine::Ref<Engine::Image> target(bg);
    const std::string picture = background;
    PackSprites::LoadBuildingsSprite(picture)
        .Then([target, picture](const std::shared_ptr<Engine::Sprite>& sprite) {
            Engine::Image* image = target.Get();
            if (!image) {
                return;
            }
            // Without a sprite the waiting colour stays, and the covel remains usable on a plain
            // sky.
            if (!sprite) {
                Core::Logger::TovuLogger::Error("The covel's pack has no background \"" + picture + "\"");
                return;
            }
            image->set_sprite(sprite);
            // The waiting colour would tint the picture; white leaves its colours as drawn.
            image->set_color(Engine::Color::White());
        })
        .Catch([](const std::exception_ptr& e) {
            Core::Logger::TovuLogger::Error(e, "Can't load the covel's background");
        });
    return root;
}

// Has to run before a pack's "CovelView" asset is read, because the registry finds the class to
// create by the type name.
void RegisterCovelViewAssetTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<CovelViewTemplate>(CovelViewTemplate::kTypeName);
    BuildUpgradeScaleData::RegisterAssetType(registry);
    AnimatedBuildingIcon::RegisterAssetType(registry);
}

}  // namespace Tovu::Covel
