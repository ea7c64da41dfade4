#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Engine {

// How assets refer to the process-wide objects they share (channels, values, models): by resource path, one
// object per path in AssetDatabase::Shared(). The object for a path is the one already loaded, else the
// built-in resource, else (Shared) a fresh object filed under the path, so whoever asks first makes the one
// object every later holder of the path gets.
class AssetReference {
public:
    AssetReference() = delete;

    // The object a JSON member names by path ("loginEvent": "Events/LoginEvent"); null when the member is
    // absent or null. A member that is not text throws JsonParseError.
    template <class T>
    static std::shared_ptr<T> Read(const JsonValue& json, const char* member) {
        const JsonValue* value = Detail::FindMember(json, member);
        if (value == nullptr || value->is_null()) {
            return nullptr;
        }
        if (!value->is_string()) {
            throw JsonParseError(member, "expected the resource path of an asset");
        }
        return Shared<T>(value->get<std::string>());
    }

    // The shared object under `path`, made with `make()` when there is neither one loaded nor a resource.
    template <class T, class Make>
    static std::shared_ptr<T> Shared(const std::string& path, Make make) {
        auto& database = AssetDatabase::Shared();
        if (database.Has(path)) {
            return database.Load<T>(path);
        }
        std::shared_ptr<T> made = make();
        made->set_name(path);
        database.Register(path, made);
        return made;
    }

    // The same with a default-constructed object (none for a type that has no default constructor).
    template <class T>
    static std::shared_ptr<T> Shared(const std::string& path) {
        if constexpr (std::is_default_constructible_v<T>) {
            return Shared<T>(path, [] { return std::make_shared<T>(); });
        } else {
            return IfPresent<T>(path);
        }
    }

    // The shared object under `path` when one is loaded or a resource exists; null otherwise (for objects
    // that only their owner may make).
    template <class T>
    static std::shared_ptr<T> IfPresent(const std::string& path) {
        auto& database = AssetDatabase::Shared();
        return database.Has(path) ? database.Load<T>(path) : nullptr;
    }
};

}  // namespace Tovu::Engine
