#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Engine {

// The kinds of data asset the AssetDatabase can make from a resource file, by type name. A JSON asset file
// names its kind in the member "$type"; the other members are the asset's fields:
//
//     resources/Configs/FtueConfig.json:  {"$type": "FtueConfig", "stepDelay": 0.5, "steps": ["spin",
//     "build"]}
//
// Other file kinds (a picture, a sound) are made by file loaders chosen by extension. Register the kinds at
// start from code (a static initializer in a library may never run). Main thread only.
class AssetTypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    // Fills a new asset from its JSON object ("$type" included); throws (JsonParseError) on bad data.
    using Loader = std::function<void(Object& asset, const JsonValue& json)>;
    // Makes an asset from a file's bytes; may return null or throw for bad data.
    using FileLoader =
        std::function<std::shared_ptr<Object>(const std::string& bytes, const std::string& path)>;

    static AssetTypeRegistry& Shared();

    void Register(const std::string& typeName, Factory factory, Loader loader);
    // A default-constructible Object with a JSON record mapping, read by the JSON member rules.
    template <class T>
    void Register(const std::string& typeName) {
        static_assert(std::is_base_of_v<Object, T>, "a data asset is an Object");
        Register(
            typeName, [] { return std::make_shared<T>(); },
            [](Object& asset, const JsonValue& json) { ReadJson(json, static_cast<T&>(asset)); });
    }
    bool Has(const std::string& typeName) const { return types_.count(typeName) > 0; }

    // Extension with its dot (".png"). Tried after ".json", in registration order.
    void RegisterFileLoader(const std::string& extension, FileLoader loader);
    const std::vector<std::pair<std::string, FileLoader>>& fileLoaders() const { return fileLoaders_; }

    // A new asset of the kind, filled from `json`; null for an unknown kind. Loader failures propagate.
    std::shared_ptr<Object> Create(const std::string& typeName, const JsonValue& json) const;
    void Clear();

private:
    struct Entry {
        Factory factory;
        Loader loader;
    };
    std::unordered_map<std::string, Entry> types_;
    std::vector<std::pair<std::string, FileLoader>> fileLoaders_;
};

}  // namespace Tovu::Engine
