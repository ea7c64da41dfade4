#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

const char* ToString(AnimatorControllerParameterType type);

// One parameter of a controller, with the value an animator starts with.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    int nameHash = 0;  // Animator::StringToHash(name)
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// How a transition condition tests its parameter: If / IfNot for triggers (If only) and bools; Greater, Less,
// Equals, NotEqual for ints; Greater, Less for floats.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// The state machine an Animator runs: parameters and layers of states with their clips' lengths, clip events
// and transitions. A data asset (shared by every animator that plays it, never changed after loading), read
// from JSON through the AssetDatabase:
//
//   resources/Animators/Popup.json
//   {
//     "$type": "AnimatorController",
//     "parameters": [
//       {"name": "close", "type": "Trigger"},
//       {"name": "visible", "type": "Bool", "default": true},
//       {"name": "count", "type": "Int", "default": 0},
//       {"name": "progress", "type": "Float", "default": 0.5}
//     ],
//     "layers": [{
//       "name": "Base Layer",
//       "defaultState": "open",
//       "states": [
//         {"name": "open", "length": 0.5, "loop": false, "speed": 1,
//          "events": [{"time": 0.25, "function": "OnOpened", "string": "popup", "int": 2, "float": 0.5}],
//          "behaviours": ["SoundOnEnter", {"type": "DelayedTrigger", "trigger": "close", "delay": 5}],
//          "transitions": [{"to": "idle", "exitTime": 1}]},
//         {"name": "idle", "loop": true,
//          "transitions": [{"to": "closing", "conditions": [{"parameter": "close", "mode": "If"}]}]},
//         {"name": "closing", "length": 0.3, "transitions": [{"to": "closed", "exitTime": 1}]},
//         {"name": "closed"}
//       ],
//       "anyStateTransitions": [
//         {"to": "closed", "conditions": [{"parameter": "count", "mode": "Greater", "threshold": 3}]}]
//     }]
//   }
//
// Members:
//  - parameters: "name" (unique), "type" (Trigger, Bool, Int, Float), "default" (a bool, a whole number or a
//    number to match; triggers start unset).
//  - layers (at least one): "name" (unique; "Base Layer" for the first when left out, "Layer <n>" after it),
//    "defaultState" (the first state when left out), "states" (at least one), "anyStateTransitions".
//  - states: "name" (unique in the layer; its full path is "<layer>.<name>"), "length" (the clip's length in
//    seconds, above 0, 1 when left out), "loop" (false), "speed" (0 or more, 1), "events", "transitions",
//    "behaviours".
//  - events: "time" (seconds from the clip's start, 0 to length), "function" (the method an animation event
//    receiver on the animator's object handles), and the optional arguments "string", "int" and "float".
//  - transitions, checked in the order written, Any State transitions first: "to" (a state of the same
//    layer), "conditions" (all must hold), "exitTime" (normalized time at which the transition may happen:
//    below 1 on a looping state it comes round every loop, otherwise once), "duration" (blending is not
//    supported: every transition is instant, and a duration above 0 only draws a warning when the controller
//    loads), "canTransitionToSelf" (Any State transitions only, false). A state transition needs conditions,
//    an exit time or both; an Any State transition needs conditions and takes no exit time.
//  - conditions: "parameter", "mode" (see AnimatorConditionMode), "threshold" (ints and floats; a whole
//  number
//    for ints). A transition that fires consumes the triggers of its conditions.
//  - behaviours: state machine behaviours made for every animator that plays the controller, each a type
//    name registered with StateMachineBehaviour::RegisterType, or an object {"type": name, ...} whose other
//    members the type's factory reads.
// A controller that breaks these rules does not load: the JsonParseError names the member and the problem.
class AnimatorController : public Object {
public:
    static constexpr const char* kTypeName = "AnimatorController";

    struct Condition {
        int parameter = -1;  // index into parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        double threshold = 0;
    };
    struct Transition {
        int destination = -1;  // index into the layer's states
        std::optional<float> exitTime;
        float duration = 0;
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };
    struct ClipEvent {
        float time = 0;  // seconds
        std::string functionName;
        std::string stringParameter;
        int intParameter = 0;
        float floatParameter = 0;
    };
    struct BehaviourEntry {
        std::string type;
        JsonValue settings;  // the behaviour's object, or null when it was given by name only
    };
    struct State {
        std::string name;
        std::string fullPath;
        int nameHash = 0;
        int fullPathHash = 0;
        float length = 1;
        bool loop = false;
        float speed = 1;
        std::vector<ClipEvent> events;  // in time order (authored order among equal times)
        std::vector<Transition> transitions;
        std::vector<BehaviourEntry> behaviours;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;

        // The state whose short name or full path hashes to `hash`; -1 when none.
        int FindState(int hash) const;
    };

    AnimatorController() = default;

    // A controller from its JSON form (the "$type" member is not required here). JsonParseError when the
    // data breaks the rules above.
    static std::shared_ptr<AnimatorController> FromJson(const JsonValue& json);
    static std::shared_ptr<AnimatorController> FromJsonText(std::string_view text);

    // Makes "AnimatorController" a kind of asset the AssetDatabase reads. Load does it on first use.
    static void RegisterAssetType(AssetTypeRegistry& registry = AssetTypeRegistry::Shared());
    // The controller at a resource path, through AssetDatabase::Shared(); null (with its log line) when it is
    // missing, does not load, or is another kind of asset.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    // The index of the parameter whose name hashes to `nameHash`; -1 when none.
    int FindParameter(int nameHash) const;
    int FindLayer(std::string_view name) const;

private:
    void Read(const JsonValue& json);

    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<Layer> layers_;
};

}  // namespace Tovu::Engine
