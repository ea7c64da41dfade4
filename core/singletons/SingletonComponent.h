#pragma once

#include <string>
#include <vector>

#include "core/singletons/SingletonSupport.h"
#include "core/types/TypeUtils.h"
#include "engine/base/Ref.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Singletons::Detail {

enum class SingletonKind { Create, Load, Scene };

// What the three component bases share: the instance, the search of the loaded scenes and the wake rule.
// T derives from SingletonComponent<T, Kind> (through one of the three bases).
template <class T, SingletonKind Kind>
class SingletonComponent : public Engine::Behaviour {
public:
    static constexpr const char* errorMessage = "More than 1 singleton exists: ";

    static bool Verbose() { return Detail::Verbose(); }

    // The instance while its object lives; otherwise the components of type T in the loaded scenes are
    // searched again (more than one: the first wins and the objects of the others are destroyed, with an
    // error), and when there is none the kind's own rule applies.
    static T* Instance() {
        if (T* live = instance.Get()) {
            return live;
        }
        instance.Reset();
        const std::vector<T*> found = Engine::FindObjectsOfType<T>();
        if (found.size() > 1) {
            for (std::size_t i = 1; i < found.size(); ++i) {
                Engine::Destroy(found[i]->gameObject());
            }
            LogError(std::string(errorMessage) +
                     (Kind == SingletonKind::Load ? ClassName() : Core::TypeUtils::FullName<T>()));
        }
        if (!found.empty()) {
            if (Kind == SingletonKind::Scene && found.size() == 1 && Verbose()) {
                LogInfo("SingletonScene: Found " + Core::TypeUtils::FullName<T>() + " in the scene");
            }
            instance = found.front();
            return found.front();
        }
        if constexpr (Kind == SingletonKind::Create) {
            if (Verbose()) {
                LogInfo("SingletonCreate: Create " + ClassName());
            }
            auto* object = Engine::GameObject::Create(ClassName());
            T* made = object->AddComponent<T>();
            instance = made;
            return made;
        } else if constexpr (Kind == SingletonKind::Load) {
            const std::string path = "Singletons/" + ClassName();
            if (Verbose()) {
                LogInfo("SingletonLoad: Load " + path);
            }
            T* made = nullptr;
            auto& templates = Engine::TemplateRegistry::Shared();
            if (templates.Has(path)) {
                if (Engine::GameObject* copy = templates.Instantiate(path)) {
                    made = copy->GetComponent<T>();
                    if (made != nullptr) {
                        copy->set_name(ClassName());
                    } else {
                        Engine::DestroyImmediate(copy);
                    }
                }
            }
            if (made == nullptr) {
                LogError("SingletonLoad: could not make the singleton from the template at " + path);
                return nullptr;
            }
            instance = made;
            return made;
        } else {
            LogError("Could not find singleton of type: " + Core::TypeUtils::FullName<T>());
            return nullptr;
        }
    }

protected:
    // A second instance destroys its own object; the first claims the place (and, but for the scene kind,
    // survives scene loads). Subclasses that override Awake call this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (gameObject()->IsBeingDestroyed()) {
            return;  // already on its way out (a search found it surplus)
        }
        if (T* live = instance.Get(); live != nullptr && live != self) {
            LogError(std::string(errorMessage) + Core::TypeUtils::FullName<T>());
            Engine::Destroy(gameObject());
            return;
        }
        instance = self;
        if constexpr (Kind != SingletonKind::Scene) {
            Engine::DontDestroyOnLoad(gameObject());
        }
    }

    static inline Engine::Ref<T> instance;

private:
    // T's name without its namespaces.
    static std::string ClassName() { return Core::TypeUtils::ShortName<T>(); }
};

}  // namespace Tovu::Singletons::Detail
