#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

enum class AnimatorUpdateMode {
    Normal,        // game time (Time::deltaTime)
    UnscaledTime,  // real time (Time::unscaledDeltaTime)
};

// Runs an AnimatorController on a GameObject: one current state per layer, parameters, transitions, clip
// events and state behaviours. Main thread only.
//
// Everything happens in the engine's animators phase, once a frame while the animator is enabled and its
// object active: parameters set during the frame (SetTrigger, SetBool, Play ...) take effect there, never
// inside the setter. Per layer, an update
//   1. applies a pending Play, or enters the default state on the first update (OnStateEnter);
//   2. takes the first transition whose conditions hold (Any State transitions first, then the current
//      state's in order; an exit-time transition only once its exit time is reached), again and again from
//      each new state, up to kMaxTransitionsPerUpdate;
//   3. moves time on by deltaTime x speed x the state's speed, firing the clip events passed on the way in
//      time order, and taking an exit-time transition at the moment its exit time is crossed, with the rest
//      of the time going to the next state. A large delta so crosses several events, loops and states, each
//      event firing once per pass of the clip (once at all on a clip that does not loop);
//   4. calls OnStateUpdate of the state it ends in, unless that state was entered in this update.
// A transition consumes the triggers its conditions use; other triggers stay set until consumed or reset.
// Transitions are instant (no blending). An event fires in the update whose span of clip time (previous,
// now] holds it (an event at a clip's very start fires in the first update after the state is entered);
// parameters an event changes are seen by exit-time transitions later in the same update and by condition
// transitions from the next update on.
//
// Clip events call, in order, the handlers registered with RegisterEventHandler and every component of the
// object that is an AnimationEventReceiver handling the event's function name. An event nobody handles logs a
// warning ("... has no receiver"). Every call into game code runs on a guard: a failure is reported
// (Console::ReportUnhandled) and the animator goes on. A callback may disable or destroy the animator, or
// change its controller: the update stops there.
//
// Disabling the animator (or deactivating its object) stops it; when it is enabled again it starts over from
// the default states with the parameters at their defaults, unless keepAnimatorStateOnDisable is set.
class Animator : public Behaviour {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;
    using EventHandlerId = std::uint64_t;

    // Guards against controllers whose conditions keep holding in a ring of states.
    static constexpr int kMaxTransitionsPerUpdate = 16;

    Animator();
    ~Animator() override;

    // The hash the animator knows names by (parameters, states): CRC-32 of the UTF-8 text, stable across runs
    // and machines.
    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Binds a controller (or none): every layer back to its default state, parameters to their defaults, and
    // the controller's state behaviours made anew.
    void set_runtimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    // A controller is bound.
    bool isInitialized() const { return controller_ != nullptr; }

    float speed() const { return speed_; }
    void set_speed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void set_updateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void set_keepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // ---- Parameters. A name or hash the controller does not have, or a parameter of another type, logs a
    // warning and changes nothing (getters then give false / 0).
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    // IndexOutOfRangeException outside 0..parameterCount-1.
    const AnimatorControllerParameter& GetParameter(int index) const;

    void SetTrigger(std::string_view name) { WriteTrigger(StringToHash(name), true, name, "SetTrigger"); }
    void SetTrigger(int id) { WriteTrigger(id, true, {}, "SetTrigger"); }
    void ResetTrigger(std::string_view name) {
        WriteTrigger(StringToHash(name), false, name, "ResetTrigger");
    }
    void ResetTrigger(int id) { WriteTrigger(id, false, {}, "ResetTrigger"); }
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const { return ReadTrigger(StringToHash(name), name); }
    bool IsTriggerSet(int id) const { return ReadTrigger(id, {}); }
    void SetBool(std::string_view name, bool value) { WriteBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { WriteBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return ReadBool(StringToHash(name), name); }
    bool GetBool(int id) const { return ReadBool(id, {}); }
    void SetInteger(std::string_view name, int value) { WriteInt(StringToHash(name), value, name); }
    void SetInteger(int id, int value) { WriteInt(id, value, {}); }
    int GetInteger(std::string_view name) const { return ReadInt(StringToHash(name), name); }
    int GetInteger(int id) const { return ReadInt(id, {}); }
    void SetFloat(std::string_view name, float value) { WriteFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { WriteFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return ReadFloat(StringToHash(name), name); }
    float GetFloat(int id) const { return ReadFloat(id, {}); }

    // ---- States.
    int layerCount() const;
    // ArgumentOutOfRangeException for a layer the controller does not have.
    const std::string& GetLayerName(int layerIndex) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when none
    // The layer's current state. Before the first update that is the default state at time 0. Without a
    // controller, an empty info (hashes 0). ArgumentOutOfRangeException for a layer the controller does not
    // have.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The current state's full path ("Base Layer.idle"), for logs; empty without a controller.
    std::string GetCurrentStateName(int layerIndex) const;
    // Goes to the state (its name or full path) at the next update, at `normalizedTime`, leaving the current
    // one (OnStateExit) and entering it (OnStateEnter) even when it is the current state. `layer` -1 picks
    // the first layer that has the state. An unknown state logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0) {
        PlayState(StringToHash(stateName), layer, normalizedTime, stateName);
    }
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0) {
        PlayState(stateNameHash, layer, normalizedTime, {});
    }
    // Every layer back to its default state and the parameters to their defaults.
    void Rebind();

    // ---- Clip events. Handlers on the animator itself, for code that does not sit on its object; several
    // may handle one name and run in registration order.
    EventHandlerId RegisterEventHandler(std::string functionName, EventHandler handler);
    void UnregisterEventHandler(EventHandlerId id);

    // ---- State behaviours. Attached to a state by its name or full path; a name the controller does not
    // have logs a warning when a controller is bound and the behaviour is never called.
    StateMachineBehaviour* AddStateBehaviour(std::string statePath,
                                             std::unique_ptr<StateMachineBehaviour> behaviour);
    template <class T, class... Args>
    T* AddStateBehaviour(std::string statePath, Args&&... args) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "a state behaviour derives from StateMachineBehaviour");
        return static_cast<T*>(
            AddStateBehaviour(std::move(statePath), std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Behaviours of type T on any state (those of the controller and those added in code), in order.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.behaviour.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <class T>
    T* GetBehaviour() const {
        auto all = GetBehaviours<T>();
        return all.empty() ? nullptr : all.front();
    }

    // "<object name> (Animator)", for logs.
    std::string ToString() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    struct LayerRuntime {
        int state = 0;
        double time = 0;  // normalized
        bool entered = false;
        bool atStart = true;  // no time has passed since the state was entered: events at its start are due
        int pendingPlay = -1;
        double pendingPlayTime = 0;
    };
    struct AttachedBehaviour {
        std::string statePath;
        std::unique_ptr<StateMachineBehaviour> behaviour;
        bool fromController = false;
        int layer = -1;
        int state = -1;
    };
    struct RegisteredHandler {
        EventHandlerId id = 0;
        std::string functionName;
        EventHandler handler;
    };
    struct AdvanceResult {
        const AnimatorController::Transition* transition = nullptr;
        double at = 0;
    };
    enum class Callback { Enter, Update, Exit };

    void WriteTrigger(int id, bool value, std::string_view name, const char* operation);
    bool ReadTrigger(int id, std::string_view name) const;
    void WriteBool(int id, bool value, std::string_view name);
    bool ReadBool(int id, std::string_view name) const;
    void WriteInt(int id, int value, std::string_view name);
    int ReadInt(int id, std::string_view name) const;
    void WriteFloat(int id, float value, std::string_view name);
    float ReadFloat(int id, std::string_view name) const;
    // The parameter's index when it exists and has the type; otherwise a warning and -1.
    int Find(int id, std::string_view name, AnimatorControllerParameterType type,
             const char* operation) const;

    void PlayState(int hash, int layer, float normalizedTime, std::string_view name);
    void ResetRuntime();
    void ResolveBehaviours();
    void CheckLayer(int layerIndex) const;

    // The animators phase.
    void Tick();
    // False when a callback stopped this update (disabled, destroyed, controller changed).
    bool UpdateLayer(int layerIndex, double delta, std::uint64_t generation);
    bool Going(std::uint64_t generation) const;
    const AnimatorController::Transition* FindReadyTransition(int layerIndex) const;
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    bool TakeTransition(int layerIndex, const AnimatorController::Transition& transition,
                        std::uint64_t generation);
    // Walks the clip from n0 to n1: fires events and stops at the first exit-time transition that can be
    // taken. Returns false when a callback stopped the update.
    bool Advance(int layerIndex, double n0, double n1, bool allowTransitions, std::uint64_t generation,
                 AdvanceResult& result);
    bool CallBehaviours(int layerIndex, Callback callback, std::uint64_t generation);
    bool FireEvent(int layerIndex, const AnimatorController::ClipEvent& event, std::uint64_t generation);
    AnimatorStateInfo MakeInfo(int layerIndex) const;
    const AnimatorController::State& CurrentState(int layerIndex) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRuntime> layers_;
    std::vector<AttachedBehaviour> behaviours_;
    // Behaviours of a replaced controller, freed at the next update: one of them may be running right now.
    std::vector<std::unique_ptr<StateMachineBehaviour>> retired_;
    std::vector<RegisteredHandler> eventHandlers_;
    EventHandlerId nextHandlerId_ = 1;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool staleAfterDisable_ = false;
    bool running_ = false;          // between OnEnable and OnDisable
    std::uint64_t generation_ = 1;  // moves on every rebind, so a running update can tell it must stop
    std::uint64_t phaseHandler_ = 0;
    const void* engine_ = nullptr;  // the engine the phase handler is registered with
};

}  // namespace Tovu::Engine
