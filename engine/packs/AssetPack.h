#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Engine {

// One asset pack on disk (a download-cache entry or a pack shipped with the game): a folder whose
// "index.json" lists its assets by name, each with the file inside the folder that holds it:
//
//     {"assets": [{"name": "house", "file": "house.png"}, {"name": "config", "file": "data/config.json"}]}
//
// Assets are made on first load from their file (a ".json" file by its "$type" kind, any other file by the
// file loader of its extension) and kept until the pack is unloaded. Nothing in a pack is ever executed.
class AssetPack {
public:
    AssetPack(std::string name, std::string version, std::filesystem::path root,
              std::map<std::string, std::string> files, bool shipped, AssetTypeRegistry* types);

    const std::string& name() const { return name_; }
    // The manifest version it was fetched for; "shipped" for a pack that came with the game.
    const std::string& version() const { return version_; }
    bool shipped() const { return shipped_; }
    const std::filesystem::path& root() const { return root_; }

    bool Contains(const std::string& assetName) const { return files_.count(assetName) > 0; }
    std::vector<std::string> AssetNames() const;

    // The asset of that name; null, with an error line, when the pack has no such asset or its file does not
    // make one.
    std::shared_ptr<Object> LoadAsset(const std::string& assetName);
    // As LoadAsset, null (with an error line) when the asset is of another type.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        auto asset = LoadAsset(assetName);
        if (!asset) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            ReportWrongType(assetName, typeid(T));
        }
        return typed;
    }
    std::size_t loadedAssetCount() const { return loaded_.size(); }
    // Drops the pack's hold on every asset it made; holders elsewhere keep theirs.
    void UnloadAssets() { loaded_.clear(); }

    // Reads and checks "index.json" of a pack folder: every asset name and file passes PathValidator, no
    // name twice, at most `maxAssets` entries. Throws FormatException naming what is wrong.
    static std::map<std::string, std::string> ParseIndex(const std::string& json, std::size_t maxAssets);

private:
    std::shared_ptr<Object> Make(const std::string& assetName, const std::string& file);
    void ReportWrongType(const std::string& assetName, const std::type_info& wanted) const;

    std::string name_;
    std::string version_;
    std::filesystem::path root_;
    std::map<std::string, std::string> files_;
    bool shipped_;
    AssetTypeRegistry* types_;
    std::map<std::string, std::shared_ptr<Object>> loaded_;
};

}  // namespace Tovu::Engine
