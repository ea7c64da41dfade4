/*
 * Teaches the asset registry to build the two reel asset kinds from JSON. The symbol order reads
 * itself through its JSON record, while the textures need their own reader, because their entries
 * are paths that must be loaded through the shared AssetDatabase. Registration has to run before
 * the first load of either kind.
 */
#include "slot/reels/ReelsAssetTypes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/data/Texture2D.h"
#include "slot/reels/ReelSymbolTextures.h"
#include "slot/reels/ReelsSymbolOrder.h"

namespace Tovu::Slot {

namespace {

void ReadSymbolTextures(Engine::Object& asset, const Engine::JsonValue& json) {
    // The cast holds because RegisterReelsAssetTypes pairs this reader with a factory that makes a
    // ReelSymbolTextures.
    auto& symbols = static_cast<ReelSymbolTextures&>(asset);
    const Engine::JsonValue* textures = Engine::Detail::FindMember(json, "textures");
    if (textures == nullptr || textures->is_null()) {
        return;
    }
    if (!textures->is_array()) {
        throw Engine::JsonParseError("textures", "expected an array of picture paths, got " +
                                                     Engine::Detail::DescribeJsonType(*textures));
    }
    // Every entry is checked before any picture is loaded, so bad data leaves the asset as it was.
    for (std::size_t i = 0; i < textures->size(); ++i) {
        const Engine::JsonValue& entry = (*textures)[i];
        if (!entry.is_null() && !entry.is_string()) {
            throw Engine::JsonParseError(
                "textures[" + std::to_string(i) + "]",
                "expected the resource path of a picture, got " + Engine::Detail::DescribeJsonType(entry));
        }
    }
    std::vector<std::shared_ptr<Engine::Texture2D>> read;
    read.reserve(textures->size());
    for (const Engine::JsonValue& entry : *textures) {
        // A picture that does not load keeps its place as null; the database has said why.
        read.push_back(entry.is_null() ? nullptr
                                       : Engine::AssetDatabase::Shared().Load<Engine::Texture2D>(
                                             entry.get_ref<const std::string&>()));
    }
    // Assigned only once the whole list is built, so an exception while loading also leaves the
    // old textures in place.
    symbols.textures = std::move(read);
}

}  // namespace

void RegisterReelsAssetTypes(Engine::AssetTypeRegistry& registry) {
    // Each kind is checked on its own, so a type already registered under one name is kept and the
    // other is still added.
    if (!registry.Has(ReelSymbolTextures::kTypeName)) {
        registry.Register(
            ReelSymbolTextures::kTypeName, [] { return std::make_shared<ReelSymbolTextures>(); },
            ReadSymbolTextures);
    }
    if (!registry.Has(ReelsSymbolOrder::kTypeName)) {
        registry.Register<ReelsSymbolOrder>(ReelsSymbolOrder::kTypeName);
    }
}

}  // namespace Tovu::Slot
