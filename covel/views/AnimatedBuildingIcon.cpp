/*
 * Builds the UI objects of a building picture with a looping skeleton over it, and registers how
 * such an asset is read from JSON. The registry entry makes an empty asset and a second function
 * fills its fields, which Instantiate later turns into a new object tree on each call. The tree is
 * returned at once, while the picture arrives through a promise and is shown only if its image
 * still exists by then.
 */
#include "covel/views/AnimatedBuildingIcon.h"

#include <exception>

#include "core/logger/TovuLogger.h"
#include "covel/views/PackSprites.h"
#include "engine/data/JsonParseError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

namespace {

// A missing or null member gives the fallback. The reader passes the field's current value for it,
// so "clip" stays "idle" when the JSON leaves it out; a number or an object throws instead.
std::string Text(const Engine::JsonValue& json, const char* member, const std::string& fallback) {
    if (!json.contains(member) || json[member].is_null()) {
        return fallback;
    }
    if (!json[member].is_string()) {
        throw Engine::JsonParseError(member, "a text is expected");
    }
    return json[member].get<std::string>();
}

}  // namespace

Engine::GameObject* AnimatedBuildingIcon::Instantiate(Engine::Transform* parent) const {
    Engine::SceneManager::BuildScope build;
    Engine::GameObject* root = Engine::GameObject::CreateUI("AnimatedIcon", parent);
    Engine::UiFactory::Stretch(*root->rectTransform());
    Engine::Image* image =
        Engine::UiFactory::CreateImage("Picture", root->transform(), Engine::Vec2(128, 128));
    image->set_raycastTarget(false);
    image->set_enabled(false);  // until the picture comes
    Engine::GameObject* moving = Engine::GameObject::CreateUI("Skeleton", root->transform());
    auto* animation = moving->AddComponent<Engine::SkeletonAnimation>();
    animation->set_skeleton(skeleton);
    if (skeleton) {
        animation->SetAnimation(0, clip, true);
    }

    // The icon may be destroyed before the picture comes, so the callbacks hold a Ref, which then
    // reads null, and a copy of the name rather than this or the raw image pointer.
    Engine::Ref<Engine::Image> target(image);
    const std::string name = picture;
    PackSprites::LoadBuildingsSprite(name)
        .Then([target](const std::shared_ptr<Engine::Sprite>& sprite) {
            if (Engine::Image* shown = target.Get(); shown && sprite) {
                shown->set_sprite(sprite);
                shown->SetNativeSize();
                shown->set_enabled(true);
            }
        })
        .Catch([name](const std::exception_ptr& e) {
            Core::Logger::TovuLogger::Error(e, "Can't load the animated building's picture " + name);
        });
    return root;
}

void AnimatedBuildingIcon::RegisterAssetType(Engine::AssetTypeRegistry& registry) {
    registry.Register(
        kTypeName, [] { return std::make_shared<AnimatedBuildingIcon>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            auto& icon = static_cast<AnimatedBuildingIcon&>(asset);
            icon.picture = Text(json, "picture", icon.picture);
            icon.clip = Text(json, "clip", icon.clip);
            if (json.contains("skeleton") && !json["skeleton"].is_null()) {
                icon.skeleton = Engine::SkeletonData::FromJson(json["skeleton"]);
            }
        });
}

}  // namespace Tovu::Covel
