#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Social {

// How a service asset's JSON names the process-wide channels and values it shares: by resource path
// ("loginEvent": "Events/LoginEvent"). The object for a path is the database's: the built-in resource when
// there is one, otherwise a fresh object filed under the path, so whoever asks first for a path makes the one
// object everybody else gets.
class SharedAssetReference {
public:
    SharedAssetReference() = delete;

    // The object named by `member`; null when the member is absent or null. A member that is not a path
    // throws JsonParseError.
    template <class T>
    static std::shared_ptr<T> Read(const Engine::JsonValue& json, const char* member) {
        const Engine::JsonValue* value = Engine::Detail::FindMember(json, member);
        if (value == nullptr || value->is_null()) {
            return nullptr;
        }
        if (!value->is_string()) {
            throw Engine::JsonParseError(member, "expected the resource path of an asset");
        }
        return Get<T>(value->get<std::string>());
    }

    // The object filed under `path` (see above).
    template <class T>
    static std::shared_ptr<T> Get(const std::string& path) {
        auto& database = Engine::AssetDatabase::Shared();
        if (!database.IsLoaded(path)) {
            const auto& provider = database.provider();
            if (!(provider && provider->Exists(path))) {
                if constexpr (std::is_default_constructible_v<T>) {
                    auto made = std::make_shared<T>();
                    made->set_name(path);
                    database.Register(path, made);
                    return made;
                } else {
                    return nullptr;
                }
            }
        }
        return database.Load<T>(path);
    }
};

}  // namespace Tovu::Social
