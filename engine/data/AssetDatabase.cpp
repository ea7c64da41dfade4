/*
 * Finds, builds and keeps assets in one map from path to object. Load answers from the map,
 * otherwise checks the path, lets Make build the object from the provider's files and stores it
 * only on success. Make tries the JSON file first and then the file loaders in registration order;
 * Has follows the same order but only asks whether the files exist. Register fills the same map
 * directly, so Load cannot tell a registered asset from one it read.
 */
#include "engine/data/AssetDatabase.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/Exception.h"
#include "engine/data/PathValidator.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied into `name` and then released
    // with free, which accepts null. If demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string LastSegment(const std::string& path) {
    // "Vars/Gold" gives "Gold"; a path without a slash is returned whole.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The registry is held by plain pointer and not owned, so it must outlive the database. Null
// selects the shared one.
AssetDatabase::AssetDatabase(std::shared_ptr<IResourceProvider> provider, AssetTypeRegistry* types)
    : provider_(std::move(provider)), types_(types != nullptr ? types : &AssetTypeRegistry::Shared()) {}

AssetDatabase& AssetDatabase::Shared() {
    static AssetDatabase database;
    return database;
}

std::shared_ptr<Object> AssetDatabase::Load(const std::string& path) {
    // Looked up before the path is validated: only valid paths enter the map, so a hit needs no
    // check.
    auto cached = assets_.find(path);
    if (cached != assets_.end()) {
        return cached->second;
    }
    if (!PathValidator::IsValid(path)) {
        Console::Error("AssetDatabase: \"" + path + "\" is not a valid resource path");
        return nullptr;
    }
    std::shared_ptr<Object> asset;
    try {
        asset = Make(path);
    } catch (const std::exception&) {
        // Parse errors and exceptions from factories and loaders all end here, as long as they
        // derive from std::exception; anything else passes through to the caller.
        Console::Error("AssetDatabase: the asset at \"" + path +
                       "\" could not be read: " + DescribeException(std::current_exception()));
        return nullptr;
    }
    if (asset) {
        // Set after loading, so it replaces any name the factory or loader gave the asset.
        asset->set_name(LastSegment(path));
        assets_.emplace(path, asset);
    }
    return asset;
}

bool AssetDatabase::Has(const std::string& path) const {
    if (IsLoaded(path)) {
        return true;
    }
    if (!provider_) {
        return false;
    }
    // Only existence is checked, so Load may still return null for a path reported here.
    if (provider_->Exists(path + ".json")) {
        return true;
    }
    for (const auto& [extension, loader] : types_->fileLoaders()) {
        if (provider_->Exists(path + extension)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Object> AssetDatabase::Make(const std::string& path) {
    if (!provider_) {
        Console::Warning("AssetDatabase: no asset at \"" + path + "\" (no resource provider is set)");
        return nullptr;
    }
    // An existing JSON file decides the result even when it is bad: the file loaders are not tried
    // after it.
    if (auto text = provider_->Read(path + ".json")) {
        const JsonValue json = ParseJsonText(*text);
        // JSON that is not an object, such as an array, is reported like an object without a
        // "$type".
        const JsonValue* type = json.is_object() ? Detail::FindMember(json, "$type") : nullptr;
        if (type == nullptr || !type->is_string()) {
            Console::Error("AssetDatabase: the asset at \"" + path + "\" has no \"$type\" text");
            return nullptr;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        // Create returns null for an unknown type without logging, so the check is made here to
        // report it.
        if (!types_->Has(typeName)) {
            Console::Error("AssetDatabase: the asset at \"" + path + "\" is of the unknown type \"" +
                           typeName + "\"");
            return nullptr;
        }
        return types_->Create(typeName, json);
    }
    for (const auto& [extension, loader] : types_->fileLoaders()) {
        // The first extension with a file settles it; if its loader returns null, later extensions
        // are not tried.
        if (auto bytes = provider_->Read(path + extension)) {
            std::shared_ptr<Object> asset = loader(*bytes, path + extension);
            if (!asset) {
                Console::Error("AssetDatabase: the file \"" + path + extension + "\" could not be loaded");
            }
            return asset;
        }
    }
    Console::Warning("AssetDatabase: no asset at \"" + path + "\"");
    return nullptr;
}

// Unlike Load, this leaves the asset's name as it is.
void AssetDatabase::Register(const std::string& path, std::shared_ptr<Object> asset) {
    PathValidator::Require(path);
    if (!asset) {
        throw ArgumentNullException("AssetDatabase.Register: the asset for \"" + path + "\" is null");
    }
    auto existing = assets_.find(path);
    if (existing != assets_.end()) {
        if (existing->second == asset) {
            return;
        }
        throw InvalidOperationException("AssetDatabase.Register: \"" + path +
                                        "\" already holds another asset");
    }
    assets_.emplace(path, std::move(asset));
}

void AssetDatabase::ReportWrongType(const std::string& path, const Object& asset,
                                    const std::type_info& wanted) {
    // typeid on the reference gives the asset's actual class, not Object.
    Console::Error("AssetDatabase: the asset at \"" + path + "\" is a " + ReadableTypeName(typeid(asset)) +
                   ", not a " + ReadableTypeName(wanted));
}

}  // namespace Tovu::Engine
