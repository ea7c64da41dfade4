#pragma once

#include <memory>
#include <string>

#include "core/singletons/SingletonSupport.h"
#include "core/types/TypeUtils.h"
#include "engine/base/Object.h"
#include "engine/data/AssetDatabase.h"

namespace Tovu::Singletons {

// One shared data asset of type T, loaded on first access from the built-in resources at T's class name
// (its name without namespaces):  class GameSettings : public SingletonAsset<GameSettings> { ... };
// The game itself reaches its services through the service locator; this base is offered for game code.
template <class T>
class SingletonAsset : public Engine::Object {
public:
    static bool Verbose() { return Detail::Verbose(); }

    // The loaded asset; null, with the error "Could not find singleton asset <class name>", while there is
    // none (each access tries again).
    static std::shared_ptr<T> Instance() {
        if (instance) {
            return instance;
        }
        const std::string className = Core::TypeUtils::ShortName<T>();
        if (Verbose()) {
            Detail::LogInfo("SingletonAsset: Load " + className);
        }
        instance = Engine::AssetDatabase::Shared().Load<T>(className);
        if (!instance) {
            Detail::LogError("Could not find singleton asset " + className);
        }
        return instance;
    }

protected:
    static inline std::shared_ptr<T> instance;
};

}  // namespace Tovu::Singletons
