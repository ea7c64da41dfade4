/*
 * Turns the JSON form of an animation state machine into the indexed and hashed tables an Animator
 * plays, and looks entries up in them. FromJson, FromJsonText and the registered asset type all
 * end in Read, which decodes the JSON into plain records and then checks and converts these.
 * Parameters are converted first because conditions refer to them by index, and a layer's states
 * come before its transitions for the same reason. The first broken rule throws a JsonParseError
 * with the path of the offending member, and the controller's own tables are replaced only after
 * the whole document has passed.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

// The file's shape as written; validated and turned into the controller's indexed form below.
struct ConditionRecord {
    std::string parameter;
    std::string mode;
    // Optional so that Read can tell a left-out threshold from a written 0: a Bool condition with
    // a threshold of 0 is rejected, one without it is accepted.
    std::optional<double> threshold;
    TOVU_JSON_RECORD(ConditionRecord, (parameter), (mode), (threshold))
};

struct TransitionRecord {
    std::string to;
    std::vector<ConditionRecord> conditions;
    // A written 0 is still an exit time and is enough for a state transition without conditions;
    // an empty optional is not.
    std::optional<double> exitTime;
    double duration = 0;
    bool canTransitionToSelf = false;
    TOVU_JSON_RECORD(TransitionRecord, (to), (conditions), (exitTime), (duration), (canTransitionToSelf))
};

// The optional time makes a missing one an error instead of an event at 0. The three argument
// members carry longer names because their JSON keys "int" and "float" are C++ keywords.
struct EventRecord {
    std::optional<double> time;
    std::string function;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
    TOVU_JSON_RECORD(EventRecord, (time), (function), (stringParameter, "string"), (intParameter, "int"),
                     (floatParameter, "float"))
};

// Numbers stay doubles here so that the range checks see the values as written; Read narrows them
// to float afterwards. Behaviours stay raw JSON because an entry may be a string or an object.
struct StateRecord {
    std::string name;
    double length = 1;
    bool loop = false;
    double speed = 1;
    std::vector<EventRecord> events;
    std::vector<TransitionRecord> transitions;
    std::vector<JsonValue> behaviours;
    TOVU_JSON_RECORD(StateRecord, (name), (length), (loop), (speed), (events), (transitions), (behaviours))
};

// An absent name gets a generated one while an empty name is an error, and an absent defaultState
// selects state 0 while an unknown one is an error. Plain strings could not keep these cases
// apart.
struct LayerRecord {
    std::optional<std::string> name;
    std::optional<std::string> defaultState;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> anyStateTransitions;
    TOVU_JSON_RECORD(LayerRecord, (name), (defaultState), (states), (anyStateTransitions))
};

// The default stays raw JSON because which kind of value is valid depends on the type text, which
// MakeParameter resolves first.
struct ParameterRecord {
    std::string name;
    std::string type;
    JsonValue defaultValue;
    TOVU_JSON_RECORD(ParameterRecord, (name), (type), (defaultValue, "default"))
};

struct ControllerRecord {
    std::vector<ParameterRecord> parameters;
    std::vector<LayerRecord> layers;
    TOVU_JSON_RECORD(ControllerRecord, (parameters), (layers))
};

// Extends an error path by one array element: At("layers[0]", "states", 2) gives
// "layers[0].states[2]". An empty base stands for the document root and adds no leading dot.
std::string At(const std::string& base, const char* member, std::size_t index) {
    return base + (base.empty() ? "" : ".") + member + "[" + std::to_string(index) + "]";
}

std::string Member(const std::string& base, const char* member) {
    return base + (base.empty() ? "" : ".") + member;
}

// The noreturn mark matters to the callers: they use a value right after the check that guards it,
// and the Trigger case in MakeParameter has no break because control cannot come back from here.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw JsonParseError(path, problem);
}

// Matches the exact, case-sensitive spelling, so "float" gives nullopt. The caller turns that into
// an error, since only it knows the member's path.
std::optional<AnimatorControllerParameterType> ParseType(const std::string& text) {
    if (text == "Float") {
        return AnimatorControllerParameterType::Float;
    }
    if (text == "Int") {
        return AnimatorControllerParameterType::Int;
    }
    if (text == "Bool") {
        return AnimatorControllerParameterType::Bool;
    }
    if (text == "Trigger") {
        return AnimatorControllerParameterType::Trigger;
    }
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ParseMode(const std::string& text) {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    // The left side is a std::string, so this compares the characters and not the pointers.
    for (const auto& [name, mode] : kModes) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

// Decides which tests make sense for a parameter type. A new type or mode has to be entered here,
// or conditions using it are rejected at load; ModesFor words the same table for the error message
// and must agree with it.
bool ModeFits(AnimatorControllerParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorControllerParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
        case AnimatorControllerParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorControllerParameterType::Int:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
                   mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
        case AnimatorControllerParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    }
    return false;
}

const char* ModesFor(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Trigger:
            return "If";
        case AnimatorControllerParameterType::Bool:
            return "If or IfNot";
        case AnimatorControllerParameterType::Int:
            return "Greater, Less, Equals or NotEqual";
        case AnimatorControllerParameterType::Float:
            return "Greater or Less";
    }
    return "";
}

// Converts one parameter and checks it on its own; clashes with other parameters are left to Read,
// which holds the list. Just the default field that matches the type is filled, the others keep
// their zero or false.
AnimatorControllerParameter MakeParameter(const ParameterRecord& r, const std::string& path) {
    if (r.name.empty()) {
        Fail(Member(path, "name"), "a parameter needs a name");
    }
    auto type = ParseType(r.type);
    if (!type) {
        Fail(Member(path, "type"), "unknown parameter type \"" + r.type + "\" (Trigger, Bool, Int or Float)");
    }
    AnimatorControllerParameter p;
    p.name = r.name;
    p.type = *type;
    p.nameHash = Animator::StringToHash(r.name);
    const JsonValue& d = r.defaultValue;
    const std::string defaultPath = Member(path, "default");
    // No default given is valid for each type, a trigger included, and leaves the initial values
    // of the struct in place.
    if (d.is_null()) {
        return p;
    }
    switch (p.type) {
        case AnimatorControllerParameterType::Trigger:
            Fail(defaultPath, "a trigger has no default value");
        case AnimatorControllerParameterType::Bool:
            if (!d.is_boolean()) {
                Fail(defaultPath, "expected true or false for a Bool parameter");
            }
            p.defaultBool = d.get<bool>();
            break;
        case AnimatorControllerParameterType::Int: {
            // A value that is not a number becomes NAN, so the finite test below rejects it along
            // with real non-finite numbers. 3.0 passes because truncating leaves it unchanged,
            // while 3.5 truncates to 3 and fails. The range test must come before the cast, as
            // converting an out-of-range double to int is undefined behaviour.
            const double v = d.is_number() ? d.get<double>() : NAN;
            if (!std::isfinite(v) || std::trunc(v) != v || v < -2147483648.0 || v > 2147483647.0) {
                Fail(defaultPath, "expected a whole number for an Int parameter");
            }
            p.defaultInt = static_cast<int>(v);
            break;
        }
        case AnimatorControllerParameterType::Float:
            if (!d.is_number() || !std::isfinite(d.get<double>())) {
                Fail(defaultPath, "expected a number for a Float parameter");
            }
            p.defaultFloat = d.get<float>();
            break;
    }
    return p;
}

}  // namespace

// Returns the same spellings ParseType accepts, so error messages show the type as it is written
// in the JSON. The question mark is reached just for a value outside the enum.
const char* ToString(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Scans in order and returns the first match, so a state can be reached by its short name's hash
// or by that of its full path, such as "open" or "Base Layer.open".
int AnimatorController::Layer::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Read refuses two parameters with the same hash, so at most one entry can match.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Read throws on bad data, in which case the half-made controller is released and the caller gets
// the exception, not a null pointer.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonValue& json) {
    auto controller = std::make_shared<AnimatorController>();
    controller->Read(json);
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text) {
    return FromJson(ParseJsonText(text));
}

// Gives the registry a pair of functions: one makes an empty controller, the other fills it from
// JSON. The unchecked downcast relies on the registry handing the second function an object that
// the first one made.
void AnimatorController::RegisterAssetType(AssetTypeRegistry& registry) {
    registry.Register(
        kTypeName, [] { return std::make_shared<AnimatorController>(); },
        [](Object& asset, const JsonValue& json) { static_cast<AnimatorController&>(asset).Read(json); });
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    // Registers on demand, so callers need no setup step, and skips it when the type is already
    // known to the shared registry.
    if (!AssetTypeRegistry::Shared().Has(kTypeName)) {
        RegisterAssetType();
    }
    return AssetDatabase::Shared().Load<AnimatorController>(path);
}

// Builds everything in local variables and moves it into the members in the last two statements.
// If any check throws, the controller keeps what it held before.
void AnimatorController::Read(const JsonValue& json) {
    if (!json.is_object()) {
        Fail("", "an animator controller is a JSON object");
    }
    // The full qualification is needed: inside the class, a plain FromJson would find the static
    // member, which hides the namespace's template.
    const auto record = Tovu::Engine::FromJson<ControllerRecord>(json);

    std::vector<AnimatorControllerParameter> parameters;
    for (std::size_t i = 0; i < record.parameters.size(); ++i) {
        const std::string path = At("", "parameters", i);
        AnimatorControllerParameter p = MakeParameter(record.parameters[i], path);
        // Names are compared before hashes so that a plain duplicate gets the clearer message. Two
        // different names with one hash are refused too, because FindParameter sees nothing but
        // the hash and could not reach the second.
        for (const auto& other : parameters) {
            if (other.name == p.name) {
                Fail(Member(path, "name"), "a second parameter named \"" + p.name + "\"");
            }
            if (other.nameHash == p.nameHash) {
                Fail(Member(path, "name"), "\"" + p.name + "\" has the same hash as \"" + other.name + "\"");
            }
        }
        parameters.push_back(std::move(p));
    }
    // Looks in the local list by name, since parameters_ still holds the old contents at this
    // point. The index returned stays valid after the final move, which keeps the order.
    auto findParameter = [&](const std::string& name) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };

    if (record.layers.empty()) {
        Fail("layers", "a controller needs at least one layer");
    }
    std::vector<Layer> layers;
    for (std::size_t li = 0; li < record.layers.size(); ++li) {
        const LayerRecord& lr = record.layers[li];
        const std::string layerPath = At("", "layers", li);
        Layer layer;
        // Unnamed layers are numbered by position, so the second one becomes "Layer 1". A
        // generated name takes part in the duplicate check below and can clash with a written one.
        layer.name = lr.name.value_or(li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        if (layer.name.empty()) {
            Fail(Member(layerPath, "name"), "a layer's name may not be empty");
        }
        for (const auto& other : layers) {
            if (other.name == layer.name) {
                Fail(Member(layerPath, "name"), "a second layer named \"" + layer.name + "\"");
            }
        }
        if (lr.states.empty()) {
            Fail(Member(layerPath, "states"), "a layer needs at least one state");
        }

        // Names first, so that transitions can point at states written after them.
        for (std::size_t si = 0; si < lr.states.size(); ++si) {
            const StateRecord& sr = lr.states[si];
            const std::string statePath = At(layerPath, "states", si);
            if (sr.name.empty()) {
                Fail(Member(statePath, "name"), "a state needs a name");
            }
            for (const auto& other : layer.states) {
                if (other.name == sr.name) {
                    Fail(Member(statePath, "name"),
                         "a second state named \"" + sr.name + "\" in layer \"" + layer.name + "\"");
                }
            }
            State state;
            state.name = sr.name;
            // Layer names are unique and already settled here, so the prefix tells apart states
            // with the same short name in different layers.
            state.fullPath = layer.name + "." + sr.name;
            state.nameHash = Animator::StringToHash(state.name);
            state.fullPathHash = Animator::StringToHash(state.fullPath);
            // The finite test is not redundant: NaN compares false with everything and would pass
            // the test against 0 alone. The speed check below works the same way, except that it
            // allows 0.
            if (!std::isfinite(sr.length) || sr.length <= 0) {
                Fail(Member(statePath, "length"), "a clip's length must be a number of seconds above 0");
            }
            if (!std::isfinite(sr.speed) || sr.speed < 0) {
                Fail(Member(statePath, "speed"), "a state's speed must be 0 or more");
            }
            state.length = static_cast<float>(sr.length);
            state.loop = sr.loop;
            state.speed = static_cast<float>(sr.speed);
            layer.states.push_back(std::move(state));
        }
        // Accepts the short name or the full path, and must be called after the loop above has
        // added the layer's states. It searches this layer alone, so a transition cannot lead into
        // another one.
        auto findState = [&](const std::string& name) {
            for (std::size_t i = 0; i < layer.states.size(); ++i) {
                if (layer.states[i].name == name || layer.states[i].fullPath == name) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };

        // Without a defaultState the index stays 0, which is valid because a layer without states
        // was rejected above.
        if (lr.defaultState) {
            layer.defaultState = findState(*lr.defaultState);
            if (layer.defaultState < 0) {
                Fail(Member(layerPath, "defaultState"),
                     "no state \"" + *lr.defaultState + "\" in layer \"" + layer.name + "\"");
            }
        }

        // Checks and converts one transition for both callers. The anyState flag forbids an exit
        // time and changes the wording of one error; the remaining rules are shared. Names become
        // indices here: the destination into this layer's states, each condition's parameter into
        // the parameter list.
        auto makeTransition = [&](const TransitionRecord& tr, const std::string& path, bool anyState) {
            Transition t;
            if (tr.to.empty()) {
                Fail(Member(path, "to"), "a transition needs a destination state");
            }
            t.destination = findState(tr.to);
            if (t.destination < 0) {
                Fail(Member(path, "to"), "no state \"" + tr.to + "\" in layer \"" + layer.name + "\"");
            }
            if (tr.exitTime) {
                if (anyState) {
                    Fail(Member(path, "exitTime"), "an Any State transition has no exit time");
                }
                if (!std::isfinite(*tr.exitTime) || *tr.exitTime < 0) {
                    Fail(Member(path, "exitTime"), "an exit time must be a normalized time of 0 or more");
                }
                t.exitTime = static_cast<float>(*tr.exitTime);
            }
            // Something must hold a transition back. For an Any State transition the exit time is
            // certainly empty by now, so this comes down to requiring a condition.
            if (tr.conditions.empty() && !t.exitTime) {
                Fail(path, anyState ? "an Any State transition needs at least one condition"
                                    : "a transition needs conditions or an exit time");
            }
            if (!std::isfinite(tr.duration) || tr.duration < 0) {
                Fail(Member(path, "duration"), "a duration must be 0 or more seconds");
            }
            // Not an error: the value is kept and loading goes on. The warning is issued during
            // conversion, so it can appear even when a later check makes the load fail.
            if (tr.duration > 0) {
                Console::Warning("AnimatorController: the transition at \"" + path + "\" to \"" + tr.to +
                                 "\" has a duration; transitions do not blend and happen at once");
            }
            t.duration = static_cast<float>(tr.duration);
            t.canTransitionToSelf = tr.canTransitionToSelf;
            for (std::size_t ci = 0; ci < tr.conditions.size(); ++ci) {
                const ConditionRecord& cr = tr.conditions[ci];
                const std::string condPath = At(path, "conditions", ci);
                Condition c;
                c.parameter = findParameter(cr.parameter);
                if (c.parameter < 0) {
                    Fail(Member(condPath, "parameter"), "no parameter \"" + cr.parameter + "\"");
                }
                // The reference stays good because the parameter list is complete and no longer
                // grows.
                const auto& p = parameters[static_cast<std::size_t>(c.parameter)];
                auto mode = ParseMode(cr.mode);
                if (!mode) {
                    Fail(Member(condPath, "mode"), "unknown condition mode \"" + cr.mode +
                                                       "\" (If, IfNot, Greater, Less, Equals, NotEqual)");
                }
                if (!ModeFits(p.type, *mode)) {
                    Fail(Member(condPath, "mode"), "\"" + cr.mode + "\" does not test the " +
                                                       ToString(p.type) + " parameter \"" + p.name + "\" (" +
                                                       ModesFor(p.type) + ")");
                }
                c.mode = *mode;
                const bool numeric = p.type == AnimatorControllerParameterType::Int ||
                                     p.type == AnimatorControllerParameterType::Float;
                // A left-out threshold on an Int or Float condition is accepted and keeps the 0
                // from Condition's initialiser. On a Bool or Trigger even a written 0 is an error.
                if (cr.threshold) {
                    if (!numeric) {
                        Fail(Member(condPath, "threshold"),
                             "a " + std::string(ToString(p.type)) + " condition has no threshold");
                    }
                    // Has to precede the whole-number test, because truncating infinity gives
                    // infinity again and would pass it.
                    if (!std::isfinite(*cr.threshold)) {
                        Fail(Member(condPath, "threshold"), "a threshold must be a finite number");
                    }
                    // For an Int parameter 3.0 is accepted and 2.5 is not. The threshold itself
                    // stays a double for both numeric types.
                    if (p.type == AnimatorControllerParameterType::Int &&
                        std::trunc(*cr.threshold) != *cr.threshold) {
                        Fail(Member(condPath, "threshold"),
                             "the Int parameter \"" + p.name + "\" compares with whole numbers");
                    }
                    c.threshold = *cr.threshold;
                }
                t.conditions.push_back(c);
            }
            return t;
        };

        // Second pass over the same records. The first pass added exactly one state for each
        // record or threw, so index si means the same state in both lists.
        for (std::size_t si = 0; si < lr.states.size(); ++si) {
            const StateRecord& sr = lr.states[si];
            const std::string statePath = At(layerPath, "states", si);
            // Filling the state through a reference is sound because layer.states does not change
            // size in this loop.
            State& state = layer.states[si];
            for (std::size_t ei = 0; ei < sr.events.size(); ++ei) {
                const EventRecord& er = sr.events[ei];
                const std::string eventPath = At(statePath, "events", ei);
                if (!er.time) {
                    Fail(Member(eventPath, "time"), "an animation event needs a time");
                }
                // The small tolerance admits a time that rounding has pushed just past the end.
                // With a length of 0.3, a time of 0.3000005 passes and is stored as 0.3 by the min
                // below, whereas 0.31 fails.
                if (!std::isfinite(*er.time) || *er.time < 0 || *er.time > sr.length + 1e-6) {
                    Fail(Member(eventPath, "time"),
                         "an animation event's time must lie within its clip (0 to " +
                             DumpJsonText(JsonValue(sr.length)) + " seconds)");
                }
                if (er.function.empty()) {
                    Fail(Member(eventPath, "function"), "an animation event needs a function name");
                }
                state.events.push_back(ClipEvent{static_cast<float>(std::min(*er.time, sr.length)),
                                                 er.function, er.stringParameter, er.intParameter,
                                                 er.floatParameter});
            }
            // Sorting must be stable to keep the written order among equal times: events at 0.5,
            // 0.25 and 0.25 become the two at 0.25 in the order they were written, then the one at
            // 0.5. Times are compared as floats, after narrowing.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
            for (std::size_t ti = 0; ti < sr.transitions.size(); ++ti) {
                // Transitions are appended in the order written and not sorted, since that order
                // is their priority.
                state.transitions.push_back(
                    makeTransition(sr.transitions[ti], At(statePath, "transitions", ti), false));
            }
            for (std::size_t bi = 0; bi < sr.behaviours.size(); ++bi) {
                const JsonValue& b = sr.behaviours[bi];
                const std::string behaviourPath = At(statePath, "behaviours", bi);
                BehaviourEntry entry;
                // The short form sets just the type and leaves settings null. The object form
                // copies the whole object into settings, its "type" member included.
                if (b.is_string()) {
                    entry.type = b.get<std::string>();
                } else if (b.is_object()) {
                    const JsonValue* type = Detail::FindMember(b, "type");
                    if (type == nullptr || !type->is_string()) {
                        Fail(behaviourPath, "a state behaviour object needs a \"type\" text");
                    }
                    entry.type = type->get<std::string>();
                    entry.settings = b;
                } else {
                    Fail(behaviourPath, "a state behaviour is a type name or an object with a \"type\"");
                }
                // Placed after both branches so that an empty text is refused in either form.
                if (entry.type.empty()) {
                    Fail(behaviourPath, "a state behaviour's type name may not be empty");
                }
                state.behaviours.push_back(std::move(entry));
            }
        }
        // Any State transitions belong to the layer and not to one state, so they are converted
        // once, with the flag set and a path directly under the layer.
        for (std::size_t ti = 0; ti < lr.anyStateTransitions.size(); ++ti) {
            layer.anyStateTransitions.push_back(
                makeTransition(lr.anyStateTransitions[ti], At(layerPath, "anyStateTransitions", ti), true));
        }
        layers.push_back(std::move(layer));
    }

    // The commit point: no check follows, so both tables change together, and the parameter
    // indices stored in the conditions match the list moved in beside them.
    parameters_ = std::move(parameters);
    layers_ = std::move(layers);
}

}  // namespace Tovu::Engine
