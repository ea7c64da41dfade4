#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Engine {

class Animator;

// Game code attached to a state of an animator: the animator calls it when its layer enters the state, on
// every later update while it stays there, and when it leaves (the old state's exit always comes before the
// new state's enter). Each animator has its own instances, made either in code (Animator::AddStateBehaviour)
// or from the type names a controller's states list (RegisterType). A failure escaping a callback is
// reported as "<Class>.<Callback>" and the animator goes on.
class StateMachineBehaviour : public Object {
public:
    // Makes a behaviour of a registered type; `settings` is its object from the controller (null when the
    // controller names the type only). A failure is reported and the behaviour left out.
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const JsonValue& settings)>;

    ~StateMachineBehaviour() override = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    // Each update after the one in which the state was entered, while the layer stays in it.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}

    // Behaviour types that controller files may name on their states. Register them at start from code.
    static void RegisterType(const std::string& typeName, Factory factory);
    // A default-constructible T; an object given in the controller is read into it when T has a JSON record
    // mapping (its "type" member is ignored).
    template <class T>
    static void RegisterType(const std::string& typeName) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "a state behaviour derives from StateMachineBehaviour");
        RegisterType(typeName, [](const JsonValue& settings) -> std::unique_ptr<StateMachineBehaviour> {
            auto behaviour = std::make_unique<T>();
            if constexpr (Detail::JsonRecordType<T>) {
                if (settings.is_object()) {
                    ReadJson(settings, *behaviour);
                }
            }
            return behaviour;
        });
    }
    static bool IsTypeRegistered(const std::string& typeName);
    static void UnregisterType(const std::string& typeName);
    // A new behaviour of the type; null when the type is unknown. Factory failures propagate.
    static std::unique_ptr<StateMachineBehaviour> CreateType(const std::string& typeName,
                                                             const JsonValue& settings);
};

}  // namespace Tovu::Engine
