#pragma once

#include <memory>
#include <string>

#include "covel/interfaces/ICovelViewTemplate.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/skeleton/SkeletonData.h"

namespace Tovu::Covel {

// A building level that moves: the "<icon>_obj" asset of a covel's buildings pack. The level's picture from
// the same pack, with a skeleton drawn over it playing one clip in a loop (a banner that waves, sparkles
// that twinkle). Its JSON:
//
//     {"$type": "AnimatedBuildingIcon", "picture": "building_tower_04", "clip": "idle",
//      "skeleton": {"bones": [...], "attachments": [...], "clips": [...]}}
//
// `skeleton` is a skeleton in the form docs/skeleton-format.md gives (without "$type"), its origin at the
// picture's centre. Instantiate makes "AnimatedIcon" (the picture's size once it has come) holding "Picture"
// and "Skeleton".
class AnimatedBuildingIcon : public Engine::Object, public ICovelViewTemplate {
public:
    static constexpr const char* kTypeName = "AnimatedBuildingIcon";

    std::string picture;
    std::string clip = "idle";
    std::shared_ptr<Engine::SkeletonData> skeleton;

    Engine::GameObject* Instantiate(Engine::Transform* parent) const override;

    // Reads the JSON above; JsonParseError for a member of the wrong kind or a skeleton that does not load.
    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());
};

}  // namespace Tovu::Covel
