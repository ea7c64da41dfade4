/*
 * Keeps factories and loaders by type name for JSON assets, and an ordered list of loaders by
 * extension for other files, which AssetDatabase consults on each load.
 */
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Engine {

AssetTypeRegistry& AssetTypeRegistry::Shared() {
    static AssetTypeRegistry registry;
    return registry;
}

void AssetTypeRegistry::Register(const std::string& typeName, Factory factory, Loader loader) {
    // Registering a name again replaces its earlier entry.
    types_[typeName] = Entry{std::move(factory), std::move(loader)};
}

void AssetTypeRegistry::RegisterFileLoader(const std::string& extension, FileLoader loader) {
    for (auto& [ext, existing] : fileLoaders_) {
        if (ext == extension) {
            // Replaced in place, so the extension keeps its position in the order loaders are
            // tried.
            existing = std::move(loader);
            return;
        }
    }
    fileLoaders_.emplace_back(extension, std::move(loader));
}

std::shared_ptr<Object> AssetTypeRegistry::Create(const std::string& typeName, const JsonValue& json) const {
    auto it = types_.find(typeName);
    if (it == types_.end()) {
        return nullptr;
    }
    std::shared_ptr<Object> asset = it->second.factory();
    // Without a loader the asset stays as the factory made it; a null from the factory is returned
    // unchanged.
    if (asset && it->second.loader) {
        it->second.loader(*asset, json);
    }
    return asset;
}

void AssetTypeRegistry::Clear() {
    types_.clear();
    fileLoaders_.clear();
}

}  // namespace Tovu::Engine
