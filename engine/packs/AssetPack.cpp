/*
 * Turns the entries of a pack folder into engine objects on demand. ParseIndex checks the index
 * text and yields a name-to-file map of the form the constructor takes. LoadAsset looks in the
 * loaded assets first, then finds the file in that map and has Make read it and pick a maker by
 * extension. Make reports trouble by throwing; LoadAsset turns that into an error line and null,
 * so callers test the pointer.
 */
#include "engine/packs/AssetPack.h"

#include <fstream>
#include <sstream>

#include "engine/base/Exception.h"
#include "engine/data/Json.h"
#include "engine/data/PathValidator.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

std::string Extension(const std::string& file) {
    auto slash = file.rfind('/');
    auto dot = file.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
    // "data/config.json" gives ".json", dot included.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return file.substr(dot);
}

}  // namespace

AssetPack::AssetPack(std::string name, std::string version, std::filesystem::path root,
                     std::map<std::string, std::string> files, bool shipped, AssetTypeRegistry* types)
    : name_(std::move(name)),
      version_(std::move(version)),
      root_(std::move(root)),
      files_(std::move(files)),
      shipped_(shipped),
      types_(types) {}

std::vector<std::string> AssetPack::AssetNames() const {
    std::vector<std::string> names;
    // The map is sorted, so names come out in alphabetical order, not index order.
    for (const auto& [n, f] : files_) {
        names.push_back(n);
    }
    return names;
}

std::shared_ptr<Object> AssetPack::LoadAsset(const std::string& assetName) {
    // Repeated loads share one object until UnloadAssets. Failures are not remembered, so a later
    // call tries the file again and logs again.
    if (auto it = loaded_.find(assetName); it != loaded_.end()) {
        return it->second;
    }
    auto file = files_.find(assetName);
    if (file == files_.end()) {
        Console::Error("Asset pack " + name_ + " has no asset " + assetName);
        return nullptr;
    }
    std::shared_ptr<Object> asset;
    try {
        // Catches everything, as both the JSON parser and the registered loaders may throw types
        // of their own.
        asset = Make(assetName, file->second);
    } catch (...) {
        Console::Error("Asset " + assetName + " of pack " + name_ +
                       " does not load: " + DescribeException(std::current_exception()));
        return nullptr;
    }
    if (!asset) {
        Console::Error("Asset " + assetName + " of pack " + name_ + " does not load");
        return nullptr;
    }
    // The object is named by its last path part: "props/house" becomes "house". The loaded map
    // keeps the full name, so equal short names in different folders do not clash.
    auto slash = assetName.rfind('/');
    asset->set_name(slash == std::string::npos ? assetName : assetName.substr(slash + 1));
    loaded_[assetName] = asset;
    return asset;
}

std::shared_ptr<Object> AssetPack::Make(const std::string& assetName, const std::string& file) {
    // The index was checked when the pack was read; check again, since this becomes a file path.
    PathValidator::Require(file);
    std::ifstream in(root_ / file, std::ios::binary);
    if (!in) {
        throw IOException("missing file " + file);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The comparison is case-sensitive: ".JSON" does not take the JSON branch and needs a file
    // loader of its own.
    std::string ext = Extension(file);
    if (ext == ".json") {
        auto json = JsonValue::parse(bytes.str());
        if (!json.is_object() || !json.contains("$type") || !json["$type"].is_string()) {
            throw FormatException("a JSON asset names its kind in \"$type\"");
        }
        // The whole JSON object is passed on, so the kind's creator can read its other fields. An
        // empty result means the kind is not known.
        auto made = types_->Create(json["$type"].get<std::string>(), json);
        if (!made) {
            throw FormatException("unknown asset kind " + json["$type"].get<std::string>());
        }
        return made;
    }
    // The first loader with a matching extension wins. It gets the raw bytes and a "pack/asset"
    // label.
    for (const auto& [extension, loader] : types_->fileLoaders()) {
        if (extension == ext) {
            return loader(bytes.str(), name_ + "/" + assetName);
        }
    }
    throw NotSupportedException("no loader for " +
                                (ext.empty() ? std::string("files without extension") : ext));
}

void AssetPack::ReportWrongType(const std::string& assetName, const std::type_info& wanted) const {
    Console::Error("Asset " + assetName + " of pack " + name_ + " is not a " + wanted.name());
}

std::map<std::string, std::string> AssetPack::ParseIndex(const std::string& text, std::size_t maxAssets) {
    // Passing false makes the parser return a discarded value on bad syntax instead of throwing,
    // so malformed text and a wrong shape end in the same FormatException.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("assets") || !json["assets"].is_array()) {
        throw FormatException("pack index is not an object with an \"assets\" array");
    }
    const auto& assets = json["assets"];
    // Checked before any entry is examined, so an oversized index costs no further work.
    if (assets.size() > maxAssets) {
        throw FormatException("pack index lists " + std::to_string(assets.size()) +
                              " assets, over the cap of " + std::to_string(maxAssets));
    }
    std::map<std::string, std::string> files;
    for (const auto& entry : assets) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("file") || !entry["file"].is_string()) {
            throw FormatException("pack index entry without a text \"name\" and \"file\"");
        }
        std::string name = entry["name"].get<std::string>();
        std::string file = entry["file"].get<std::string>();
        if (!PathValidator::IsValid(name)) {
            throw FormatException("pack index names an invalid asset \"" + name + "\"");
        }
        // The index itself may not be listed as an asset's file.
        if (!PathValidator::IsValid(file) || file == "index.json") {
            throw FormatException("pack index names an invalid file \"" + file + "\"");
        }
        // emplace leaves an existing key alone and returns false, which exposes the duplicate. Two
        // names may still share one file.
        if (!files.emplace(name, file).second) {
            throw FormatException("pack index lists the asset \"" + name + "\" twice");
        }
    }
    return files;
}

}  // namespace Tovu::Engine
