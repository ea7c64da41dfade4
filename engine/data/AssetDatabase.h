#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/IResourceProvider.h"

namespace Tovu::Engine {

// Data assets by resource path ("Configs/FtueConfig": no extension). The first Load of a path makes the asset
// from the provider's file ("<path>.json" in the form AssetTypeRegistry describes, else a file loader's
// extension) and keeps it: every later Load of the path gives the same object, for the whole process, and
// nothing is unloaded. The asset's name is the last segment of its path. A missing path gives null and a
// warning; a path that is not valid (PathValidator), a file that does not read, or an unknown "$type" gives
// null and an error line (and is tried again on the next Load). Main thread only.
class AssetDatabase {
public:
    explicit AssetDatabase(std::shared_ptr<IResourceProvider> provider = nullptr,
                           AssetTypeRegistry* types = &AssetTypeRegistry::Shared());
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The process-wide database the game loads from; the app and the test harness set its provider.
    static AssetDatabase& Shared();

    void SetProvider(std::shared_ptr<IResourceProvider> provider) { provider_ = std::move(provider); }
    const std::shared_ptr<IResourceProvider>& provider() const { return provider_; }

    std::shared_ptr<Object> Load(const std::string& path);
    // The asset as T; null when missing, or (with an error line) when the asset is of another type.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        std::shared_ptr<Object> asset = Load(path);
        if (!asset) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            ReportWrongType(path, *asset, typeid(T));
        }
        return typed;
    }

    // Puts an asset in under `path` without a file (code-made assets, tests). Registering the object a path
    // already holds does nothing; another object for a taken path throws InvalidOperationException, since
    // holders of the first would silently diverge. An invalid path throws ArgumentException.
    void Register(const std::string& path, std::shared_ptr<Object> asset);
    bool IsLoaded(const std::string& path) const { return assets_.count(path) > 0; }
    // Loaded, or a resource the provider has for the path (its JSON file or a file of a registered kind), so
    // a caller can tell "no such resource" from "a resource that fails to load" without a warning line.
    bool Has(const std::string& path) const;
    // Forgets every asset. For tests between cases; the game never unloads.
    void Clear() { assets_.clear(); }

private:
    std::shared_ptr<Object> Make(const std::string& path);
    static void ReportWrongType(const std::string& path, const Object& asset, const std::type_info& wanted);

    std::shared_ptr<IResourceProvider> provider_;
    AssetTypeRegistry* types_;
    std::unordered_map<std::string, std::shared_ptr<Object>> assets_;
};

}  // namespace Tovu::Engine
