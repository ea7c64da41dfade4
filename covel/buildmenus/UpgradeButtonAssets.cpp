/*
 * Reads the upgrade and repair button pictures from a JSON asset and hands them out as a normal
 * and pressed pair. RegisterAssetType has to run on a registry before that registry can make the
 * asset.
 */
#include "covel/buildmenus/UpgradeButtonAssets.h"

#include "covel/buildmenus/BuildMenuTemplates.h"
#include "engine/data/Json.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Covel {

namespace {

// A member that is absent or null gives a null picture, while one of another kind, such as a
// number, throws with the member's name.
std::shared_ptr<Engine::Sprite> ReadPicture(const Engine::JsonValue& json, const char* member) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, member);
    if (value == nullptr || value->is_null()) {
        return nullptr;
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError(member, "expected the resource path of a picture");
    }
    return LoadBuildMenuPicture(value->get<std::string>());
}

}  // namespace

std::pair<std::shared_ptr<Engine::Sprite>, std::shared_ptr<Engine::Sprite>> UpgradeButtonAssets::GetSprites(
    bool isDamaged) const {
    return isDamaged ? std::make_pair(fix, fixPressed) : std::make_pair(upgrade, upgradePressed);
}

void UpgradeButtonAssets::RegisterAssetType(Engine::AssetTypeRegistry& registry) {
    registry.Register(
        kTypeName, [] { return std::make_shared<UpgradeButtonAssets>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            // The cast is unchecked and relies on the factory registered beside it, which makes
            // exactly this type.
            auto& assets = static_cast<UpgradeButtonAssets&>(asset);
            assets.upgrade = ReadPicture(json, "upgrade");
            assets.upgradePressed = ReadPicture(json, "upgradePressed");
            assets.fix = ReadPicture(json, "fix");
            assets.fixPressed = ReadPicture(json, "fixPressed");
        });
}

}  // namespace Tovu::Covel
