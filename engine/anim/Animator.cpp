/*
 * Drives a state machine per controller layer: callers write parameters or request a state, and
 * the once-a-frame Tick turns that into state changes, clip events and behaviour callbacks.
 * Setters only store into values_ or a layer's pending slot; UpdateLayer then applies a pending
 * state, takes ready transitions and lets Advance walk the clip's time. values_ and layers_ run
 * parallel to the bound controller's parameters and layers, so they are rebuilt together in
 * ResetRuntime whenever a controller is bound. Game code can run in the middle of an update and
 * rebind, disable or destroy the animator, so each callback is followed by a Going check against
 * the generation captured at the start of the tick, and a false result unwinds the whole update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {

using Transition = AnimatorController::Transition;
using State = AnimatorController::State;
using ClipEvent = AnimatorController::ClipEvent;

// Entry i is the CRC of the single byte i, worked out bit by bit once so that StringToHash can
// take a whole byte per step. For i = 128, seven plain shifts bring the bit down to 1 and the
// eighth step leaves 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            // The low bit leaves first, which is why the CRC-32 polynomial stands here in its
            // bit-reversed form and the shift goes right.
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

// Whether an exit-time transition may be taken at normalized time n: from its exit time on, or, below 1 on
// a looping state, from the exit time to the end of each loop.
bool ExitWindowOpen(float exitTime, bool loop, double n) {
    if (!loop || exitTime >= 1) {
        // An exit time of 1 or more counts total time since entry, even on a looping state: with
        // 1.5 the window opens halfway through the second loop and stays open.
        return n >= exitTime;
    }
    // Only the fraction within the loop counts: with exit time 0.75, n = 2.8 is open (0.8) and n =
    // 3.1 is closed again (0.1).
    return n - std::floor(n) >= exitTime;
}

// Names a parameter or state in a warning. The overloads that take a hash pass no text, so the
// number is all there is to show.
std::string Quoted(int id, std::string_view name) {
    if (!name.empty()) {
        return "\"" + std::string(name) + "\"";
    }
    return "with hash " + std::to_string(id);
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // Text without bytes hashes to 0, which is also what both hashes hold in the info given when
    // no controller is bound; without this check the two would match.
    if (name.empty()) {
        return false;
    }
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

// Table-driven CRC-32 over the raw bytes, so names are case sensitive. The table is built on the
// first call and shared afterwards. Hashes with the top bit set come out as negative ints, so a
// negative id is as valid as a positive one.
int Animator::StringToHash(std::string_view name) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : name) {
        crc = table[(crc ^ c) & 0xFFu] ^ (crc >> 8);
    }
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

Animator::Animator() = default;

// Covers destruction while still registered; OnDisable zeroes phaseHandler_, so a handler it
// removed is not removed twice. The id means something only to the engine that issued it, hence
// the comparison with engine_, which is used as an address and never dereferenced.
Animator::~Animator() {
    Engine* engine = Engine::Current();
    if (phaseHandler_ != 0 && engine != nullptr && engine == engine_) {
        engine->RemovePhaseHandler(phaseHandler_);
    }
}

std::string Animator::ToString() const {
    return (gameObject() != nullptr ? gameObject()->name() : name()) + " (Animator)";
}

// ---- Binding

void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    // Swaps the controller without calling OnStateExit on the states being left. Behaviours added
    // in code survive the swap and are matched to the new controller below; those the old
    // controller brought are replaced.
    controller_ = std::move(controller);
    for (auto it = behaviours_.begin(); it != behaviours_.end();) {
        if (it->fromController) {
            // Moved out rather than destroyed, because this setter may have been called from
            // inside that very behaviour's callback. Tick frees them.
            retired_.push_back(std::move(it->behaviour));
            it = behaviours_.erase(it);
        } else {
            ++it;
        }
    }
    if (controller_) {
        const auto& layers = controller_->layers();
        for (const auto& layer : layers) {
            for (const auto& state : layer.states) {
                for (const auto& entry : state.behaviours) {
                    std::unique_ptr<StateMachineBehaviour> made;
                    // Guarded entry by entry: a type that is unknown or throws while being made is
                    // reported, and the remaining behaviours are still created.
                    try {
                        made = StateMachineBehaviour::CreateType(entry.type, entry.settings);
                        if (!made) {
                            Console::Error(ToString() + ": no state behaviour type \"" + entry.type +
                                           "\" is registered (state \"" + state.fullPath + "\")");
                        }
                    } catch (...) {
                        Console::ReportUnhandled(std::current_exception(), "StateMachineBehaviour \"" +
                                                                               entry.type + "\" of state \"" +
                                                                               state.fullPath + "\"");
                    }
                    if (made) {
                        // Appended after the behaviours added in code, so on a shared state those
                        // run first. Position in behaviours_ is the calling order.
                        behaviours_.push_back(AttachedBehaviour{state.fullPath, std::move(made), true});
                    }
                }
            }
        }
    }
    // Needed for the surviving behaviours too, since their layer and state indices still refer to
    // the previous controller.
    ResolveBehaviours();
    ResetRuntime();
    // The runtime has just been reset, so the next OnEnable has no old state to throw away.
    staleAfterDisable_ = false;
}

// Turns each behaviour's state path into a layer and state index, so that CallBehaviours compares
// integers instead of names. The first layer that has the state wins.
void Animator::ResolveBehaviours() {
    for (auto& b : behaviours_) {
        // Cleared first because the search below runs only while the state is negative. An
        // unmatched behaviour keeps -1, which equals no real layer, and so is never called.
        b.layer = -1;
        b.state = -1;
        if (!controller_) {
            continue;
        }
        const int hash = StringToHash(b.statePath);
        const auto& layers = controller_->layers();
        for (std::size_t l = 0; l < layers.size() && b.state < 0; ++l) {
            const int s = layers[l].FindState(hash);
            if (s >= 0) {
                b.layer = static_cast<int>(l);
                b.state = s;
            }
        }
        if (b.state < 0) {
            Console::Warning(ToString() + ": a state behaviour is attached to \"" + b.statePath +
                             "\", which the controller does not have");
        }
    }
}

// Rebuilds all per-controller runtime data. Pending Play requests are dropped, and since no layer
// counts as entered, the next update calls OnStateEnter for the default states.
void Animator::ResetRuntime() {
    // Makes Going false for an update in progress, which must stop before it indexes the vectors
    // emptied below.
    ++generation_;
    values_.clear();
    layers_.clear();
    if (!controller_) {
        return;
    }
    for (const auto& p : controller_->parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // Only a Bool takes its default; a trigger starts unset whatever defaultBool says.
        v.b = p.type == AnimatorControllerParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    for (const auto& layer : controller_->layers()) {
        LayerRuntime rt;
        rt.state = layer.defaultState;
        layers_.push_back(rt);
    }
}

// Leaves the controller and its behaviours in place and calls no OnStateExit. Called from a
// callback, it ends the running update.
void Animator::Rebind() {
    ResetRuntime();
}

void Animator::set_speed(float speed) {
    // NaN and infinity become 0, which stops time. A negative speed is stored as given, but Tick
    // clamps the resulting delta to 0.
    speed_ = std::isfinite(speed) ? speed : 0.f;
}

// ---- Lifecycle

void Animator::OnEnable() {
    running_ = true;
    // Deferred from OnDisable to here, so the last state can still be queried while the animator
    // is disabled.
    if (staleAfterDisable_ && !keepStateOnDisable_) {
        ResetRuntime();
    }
    staleAfterDisable_ = false;
    Engine* engine = Engine::Current();
    // A non-zero id means a handler is already registered; a second one would tick the animator
    // twice a frame.
    if (engine != nullptr && phaseHandler_ == 0) {
        engine_ = engine;
        // The handler holds a Ref and looks the animator up on each call, so it does nothing once
        // the animator is gone.
        phaseHandler_ = engine->AddPhaseHandler(Phase::Animators, "Animator", [self = Ref<Animator>(this)] {
            if (Animator* animator = self.Get()) {
                animator->Tick();
            }
        });
    }
}

// Clearing running_ is what stops an update in progress when a callback disables the animator,
// since Going reads it.
void Animator::OnDisable() {
    running_ = false;
    staleAfterDisable_ = true;
    Engine* engine = Engine::Current();
    if (phaseHandler_ != 0 && engine != nullptr && engine == engine_) {
        engine->RemovePhaseHandler(phaseHandler_);
    }
    // Forgotten even when the engine has changed and nothing was removed; otherwise OnEnable would
    // take the old id for a live registration.
    phaseHandler_ = 0;
}

// ---- Parameters

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // The method returns a reference, so the case without a controller needs an empty list that
    // outlives the call.
    static const std::vector<AnimatorControllerParameter> kNone;
    return controller_ ? controller_->parameters() : kNone;
}

const AnimatorControllerParameter& Animator::GetParameter(int index) const {
    const auto& all = parameters();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        throw IndexOutOfRangeException("Animator.GetParameter: no parameter at index " +
                                       std::to_string(index));
    }
    return all[static_cast<std::size_t>(index)];
}

// Shared lookup of all the parameter getters and setters. The index it returns is good for both
// the controller's parameter list and values_, which have the same order.
int Animator::Find(int id, std::string_view name, AnimatorControllerParameterType type,
                   const char* operation) const {
    if (!controller_) {
        Console::Warning(ToString() + ": " + operation + " of " + Quoted(id, name) +
                         " on an animator that has no controller");
        return -1;
    }
    const int index = controller_->FindParameter(id);
    if (index < 0) {
        Console::Warning(ToString() + ": " + operation + ": parameter " + Quoted(id, name) +
                         " does not exist");
        return -1;
    }
    const auto& p = controller_->parameters()[static_cast<std::size_t>(index)];
    // Bool and Trigger are kept apart although both live in Value::b, so SetBool on a trigger
    // warns and changes nothing.
    if (p.type != type) {
        Console::Warning(ToString() + ": " + operation + ": parameter \"" + p.name + "\" is a " +
                         Tovu::Engine::ToString(p.type) + ", not a " + Tovu::Engine::ToString(type));
        return -1;
    }
    return index;
}

// Serves both SetTrigger and ResetTrigger. A trigger is a flag, not a count: setting it twice
// before a transition uses it allows one transition.
void Animator::WriteTrigger(int id, bool value, std::string_view name, const char* operation) {
    const int i = Find(id, name, AnimatorControllerParameterType::Trigger, operation);
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].b = value;
    }
}

// Reading does not consume; only TakeTransition clears a trigger as part of an update.
bool Animator::ReadTrigger(int id, std::string_view name) const {
    const int i = Find(id, name, AnimatorControllerParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::WriteBool(int id, bool value, std::string_view name) {
    const int i = Find(id, name, AnimatorControllerParameterType::Bool, "SetBool");
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].b = value;
    }
}

bool Animator::ReadBool(int id, std::string_view name) const {
    const int i = Find(id, name, AnimatorControllerParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::WriteInt(int id, int value, std::string_view name) {
    const int i = Find(id, name, AnimatorControllerParameterType::Int, "SetInteger");
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].i = value;
    }
}

int Animator::ReadInt(int id, std::string_view name) const {
    const int i = Find(id, name, AnimatorControllerParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

// Stored unfiltered. A NaN fails both float comparisons in ConditionsHold, so it holds back the
// transitions that test it.
void Animator::WriteFloat(int id, float value, std::string_view name) {
    const int i = Find(id, name, AnimatorControllerParameterType::Float, "SetFloat");
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].f = value;
    }
}

float Animator::ReadFloat(int id, std::string_view name) const {
    const int i = Find(id, name, AnimatorControllerParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.f;
}

// ---- States

int Animator::layerCount() const {
    return controller_ ? static_cast<int>(controller_->layers().size()) : 0;
}

void Animator::CheckLayer(int layerIndex) const {
    // layerCount is 0 without a controller, so this then throws for every index, and code after
    // the check may dereference controller_.
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        throw ArgumentOutOfRangeException(ToString() + ": no layer " + std::to_string(layerIndex));
    }
}

const std::string& Animator::GetLayerName(int layerIndex) const {
    CheckLayer(layerIndex);
    return controller_->layers()[static_cast<std::size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

// Does no checking: a controller must be bound and the index valid. The reference points into the
// controller and lives only as long as it does.
const State& Animator::CurrentState(int layerIndex) const {
    const auto l = static_cast<std::size_t>(layerIndex);
    return controller_->layers()[l].states[static_cast<std::size_t>(layers_[l].state)];
}

AnimatorStateInfo Animator::MakeInfo(int layerIndex) const {
    const State& s = CurrentState(layerIndex);
    AnimatorStateInfo info;
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    // The loop count stays in the whole part: 2.25 is a quarter of the way through the third loop.
    info.normalizedTime = static_cast<float>(layers_[static_cast<std::size_t>(layerIndex)].time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    // Has to precede CheckLayer, which would throw here instead of giving the empty info.
    if (!controller_) {
        return {};
    }
    CheckLayer(layerIndex);
    return MakeInfo(layerIndex);
}

std::string Animator::GetCurrentStateName(int layerIndex) const {
    if (!controller_) {
        return {};
    }
    CheckLayer(layerIndex);
    return CurrentState(layerIndex).fullPath;
}

// Only records the request; UpdateLayer carries it out. A callback that asks for a layer still to
// come in the current tick gets it in that tick, for the running or an earlier layer in the next
// one.
void Animator::PlayState(int hash, int layer, float normalizedTime, std::string_view name) {
    if (!controller_) {
        Console::Warning(ToString() + ": Play of state " + Quoted(hash, name) +
                         " on an animator that has no controller");
        return;
    }
    const auto& layers = controller_->layers();
    int foundLayer = -1;
    int foundState = -1;
    if (layer < 0) {
        for (std::size_t l = 0; l < layers.size() && foundState < 0; ++l) {
            foundState = layers[l].FindState(hash);
            // Set on every pass, but the loop ends as soon as a state is found, so it names the
            // layer of that state.
            foundLayer = static_cast<int>(l);
        }
    } else {
        CheckLayer(layer);
        foundLayer = layer;
        foundState = layers[static_cast<std::size_t>(layer)].FindState(hash);
    }
    if (foundState < 0) {
        Console::Warning(ToString() + ": Play: state " + Quoted(hash, name) + " could not be found");
        return;
    }
    LayerRuntime& rt = layers_[static_cast<std::size_t>(foundLayer)];
    // One slot per layer: a later request for the same layer before the update replaces this one.
    rt.pendingPlay = foundState;
    // Negative and non-finite times start at 0. Times above 1 are kept, so 2.5 begins midway
    // through the third loop. Advance relies on layer time never being negative.
    rt.pendingPlayTime = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.0;
}

// ---- Clip events

Animator::EventHandlerId Animator::RegisterEventHandler(std::string functionName, EventHandler handler) {
    // Refused at registration, where the caller can be found, since an empty std::function throws
    // when called.
    if (!handler) {
        throw ArgumentNullException("Animator.RegisterEventHandler: the handler for \"" + functionName +
                                    "\" is empty");
    }
    const EventHandlerId id = nextHandlerId_++;
    eventHandlers_.push_back(RegisteredHandler{id, std::move(functionName), std::move(handler)});
    return id;
}

void Animator::UnregisterEventHandler(EventHandlerId id) {
    // An unknown id removes nothing. FireEvent works on a copy of the matching handlers, so one
    // removed while its event is being delivered may still be called for it.
    std::erase_if(eventHandlers_, [id](const RegisteredHandler& h) { return h.id == id; });
}

StateMachineBehaviour* Animator::AddStateBehaviour(std::string statePath,
                                                   std::unique_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) {
        throw ArgumentNullException("Animator.AddStateBehaviour: the behaviour for \"" + statePath +
                                    "\" is null");
    }
    // Taken before the move below; the animator owns the behaviour and the caller gets a plain
    // pointer to it.
    StateMachineBehaviour* raw = behaviour.get();
    behaviours_.push_back(AttachedBehaviour{std::move(statePath), std::move(behaviour), false});
    // Without a controller, matching waits until one is bound. Otherwise only the new entry is
    // matched, by the rule of ResolveBehaviours, so older unmatched ones do not warn again. If the
    // state is already active, no OnStateEnter is made up for it.
    if (controller_) {
        AttachedBehaviour& b = behaviours_.back();
        const int hash = StringToHash(b.statePath);
        const auto& layers = controller_->layers();
        for (std::size_t l = 0; l < layers.size() && b.state < 0; ++l) {
            const int s = layers[l].FindState(hash);
            if (s >= 0) {
                b.layer = static_cast<int>(l);
                b.state = s;
            }
        }
        if (b.state < 0) {
            Console::Warning(ToString() + ": a state behaviour is attached to \"" + b.statePath +
                             "\", which the controller does not have");
        }
    }
    return raw;
}

// ---- The update

bool Animator::Going(std::uint64_t generation) const {
    // Asked after every call into game code. Comparing generations also catches a rebind to the
    // same controller, which a pointer comparison would miss.
    return IsAlive() && running_ && !IsBeingDestroyed() && generation_ == generation;
}

void Animator::Tick() {
    // Done before this update makes its first callback, and even when nothing is bound or running.
    retired_.clear();
    if (!running_ || !controller_) {
        return;
    }
    // Keeps the controller's states alive while a callback might replace it.
    const std::shared_ptr<AnimatorController> controller = controller_;
    const float dt =
        updateMode_ == AnimatorUpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime();
    double delta = static_cast<double>(dt) * speed_;
    // Written as a negation so that NaN lands here along with negative values. A delta of 0 still
    // applies Play, condition transitions and OnStateUpdate; only time stands still.
    if (!(delta > 0)) {
        delta = 0;
    }
    const std::uint64_t generation = generation_;
    const int count = static_cast<int>(controller->layers().size());
    for (int l = 0; l < count; ++l) {
        // A stop concerns the whole animator, so the remaining layers are skipped as well.
        if (!UpdateLayer(l, delta, generation)) {
            return;
        }
    }
}

// Updates one layer: first an entry, if due, then a loop that alternates between transitions that
// are ready now and stretches of clip time, until the delta is used up.
bool Animator::UpdateLayer(int l, double delta, std::uint64_t generation) {
    const auto li = static_cast<std::size_t>(l);
    bool enteredNow = false;
    if (layers_[li].pendingPlay >= 0) {
        const int target = layers_[li].pendingPlay;
        const double at = layers_[li].pendingPlayTime;
        // Cleared before the callbacks, so a Play they request is kept for the next update instead
        // of being wiped.
        layers_[li].pendingPlay = -1;
        // A layer not yet entered has nothing to leave: a Play before the first update skips the
        // default state without calling its enter or exit. The exit comes before the state
        // changes, so its info describes the old state.
        if (layers_[li].entered && !CallBehaviours(l, Callback::Exit, generation)) {
            return false;
        }
        layers_[li].state = target;
        layers_[li].time = at;
        layers_[li].entered = true;
        // Lets an event lying exactly at the requested time fire: with Play at 0.5, an event at
        // 0.5 is still due.
        layers_[li].atStart = true;
        if (!CallBehaviours(l, Callback::Enter, generation)) {
            return false;
        }
        enteredNow = true;
    } else if (!layers_[li].entered) {
        layers_[li].entered = true;
        if (!CallBehaviours(l, Callback::Enter, generation)) {
            return false;
        }
        enteredNow = true;
    }

    double remaining = delta;
    int transitions = 0;
    while (true) {
        // With the budget spent, the rest of the delta only moves time and fires events; ready
        // transitions wait for the next update.
        if (transitions < kMaxTransitionsPerUpdate) {
            if (const Transition* t = FindReadyTransition(l)) {
                if (!TakeTransition(l, *t, generation)) {
                    return false;
                }
                ++transitions;
                enteredNow = true;
                // The new state may itself have a ready transition, so it is examined before any
                // time passes in it.
                continue;
            }
        }
        if (remaining <= 0) {
            break;
        }
        const State& s = CurrentState(l);
        // A clip of length 2 at speed 1 gives 0.5, so half a second moves normalized time by 0.25.
        const double rate = static_cast<double>(s.speed) / s.length;  // normalized time per animator second
        if (!(rate > 0)) {
            break;
        }
        const double n0 = layers_[li].time;
        const double n1 = n0 + remaining * rate;
        AdvanceResult result;
        if (!Advance(l, n0, n1, transitions < kMaxTransitionsPerUpdate, generation, result)) {
            return false;
        }
        if (result.transition == nullptr) {
            // Advance may have left the time at the last event fired, so the end of the span is
            // written here.
            layers_[li].time = n1;
            break;
        }
        // Charges the state only for the time up to the exit. With rate 0.5, n0 = 0.8, exit at 0.9
        // and 0.5 s remaining, 0.2 s is used and 0.3 s goes to the next state. The max absorbs
        // rounding below zero.
        remaining = std::max(0.0, remaining - (result.at - n0) / rate);
        layers_[li].time = result.at;
        if (!TakeTransition(l, *result.transition, generation)) {
            return false;
        }
        ++transitions;
        enteredNow = true;
    }
    return enteredNow || CallBehaviours(l, Callback::Update, generation);
}

const Transition* Animator::FindReadyTransition(int l) const {
    const auto& layer = controller_->layers()[static_cast<std::size_t>(l)];
    const LayerRuntime& rt = layers_[static_cast<std::size_t>(l)];
    for (const Transition& t : layer.anyStateTransitions) {
        // Otherwise a lasting condition would restart the state over and over, until the
        // transition budget ran out.
        if (t.destination == rt.state && !t.canTransitionToSelf) {
            continue;
        }
        if (ConditionsHold(t)) {
            return &t;
        }
    }
    const State& s = layer.states[static_cast<std::size_t>(rt.state)];
    for (const Transition& t : s.transitions) {
        if (t.exitTime && !ExitWindowOpen(*t.exitTime, s.loop, rt.time)) {
            continue;
        }
        if (ConditionsHold(t)) {
            return &t;
        }
    }
    return nullptr;
}

// All conditions must hold. An empty list holds at once, which lets a transition depend on its
// exit time alone. Each condition's parameter index must be valid, as it is used unchecked.
bool Animator::ConditionsHold(const Transition& t) const {
    const auto& params = controller_->parameters();
    for (const auto& c : t.conditions) {
        const auto i = static_cast<std::size_t>(c.parameter);
        const Value& v = values_[i];
        bool holds = false;
        switch (params[i].type) {
            case AnimatorControllerParameterType::Trigger:
            case AnimatorControllerParameterType::Bool:
                // Every mode except IfNot reads as a plain test for true.
                holds = c.mode == AnimatorConditionMode::IfNot ? !v.b : v.b;
                break;
            case AnimatorControllerParameterType::Int:
                switch (c.mode) {
                    case AnimatorConditionMode::Greater:
                        holds = v.i > c.threshold;
                        break;
                    case AnimatorConditionMode::Less:
                        holds = v.i < c.threshold;
                        break;
                    case AnimatorConditionMode::Equals:
                        holds = v.i == c.threshold;
                        break;
                    case AnimatorConditionMode::NotEqual:
                        holds = v.i != c.threshold;
                        break;
                    // A mode that integers do not support never holds, which blocks the
                    // transition.
                    default:
                        break;
                }
                break;
            case AnimatorControllerParameterType::Float:
                // Both comparisons are strict, so a value equal to the threshold holds in neither
                // direction. Any mode other than Greater is treated as Less.
                holds = c.mode == AnimatorConditionMode::Greater ? v.f > c.threshold : v.f < c.threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::TakeTransition(int l, const Transition& t, std::uint64_t generation) {
    const auto& params = controller_->parameters();
    // Consumed before the callbacks, so a trigger that OnStateExit or OnStateEnter sets again
    // stays set for a later transition.
    for (const auto& c : t.conditions) {
        if (params[static_cast<std::size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameter)].b = false;
        }
    }
    if (!CallBehaviours(l, Callback::Exit, generation)) {
        return false;
    }
    // Fetched only after the exit callback, because a rebind in there would rebuild layers_ and
    // leave an earlier reference dangling.
    LayerRuntime& rt = layers_[static_cast<std::size_t>(l)];
    rt.state = t.destination;
    // The new state starts at 0; UpdateLayer spends any time left over in it.
    rt.time = 0;
    rt.entered = true;
    rt.atStart = true;
    return CallBehaviours(l, Callback::Enter, generation);
}

bool Animator::Advance(int l, double n0, double n1, bool allowTransitions, std::uint64_t generation,
                       AdvanceResult& result) {
    const State& s = CurrentState(l);
    const bool atStart = layers_[static_cast<std::size_t>(l)].atStart;
    // Cleared at once so that events at the start fire in the first advance only; entering a state
    // sets it again.
    layers_[static_cast<std::size_t>(l)].atStart = false;
    struct Point {
        double position;
        int kind;  // 0: clip event, 1: exit time of a transition
        std::size_t index;
    };
    // Loops are walked singly only if something repeats in each: an event, or an exit time below
    // 1.
    bool perLoop = s.loop && !s.events.empty();
    for (const Transition& t : s.transitions) {
        perLoop = perLoop || (s.loop && t.exitTime && *t.exitTime < 1);
    }
    // Without anything that comes round every loop, one pass over [n0, n1] is enough however many loops
    // the delta spans.
    const double firstLoop = perLoop ? std::floor(n0) : 0;
    const double lastLoop = perLoop ? std::floor(n1) : 0;
    std::vector<Point> points;
    // From 1.75 to 3.25 this visits loops 1, 2 and 3; an event at the middle of the clip fires
    // once, at 2.5, as 1.5 is behind and 3.5 still ahead.
    for (double k = firstLoop; k <= lastLoop; k += 1) {
        points.clear();
        // Events fire in (n0, n1], so a frame boundary never fires one twice and an event at the moment of
        // an exit still fires; the clip's very start counts on the first advance after entering.
        if (s.loop || k == 0) {
            for (std::size_t i = 0; i < s.events.size(); ++i) {
                // Event times are in the clip's own units: time 0.5 in a clip of length 2 is a
                // quarter, so in loop 3 it lies at 3.25.
                const double p = k + static_cast<double>(s.events[i].time) / s.length;
                if ((p > n0 || (atStart && p == n0)) && p <= n1) {
                    points.push_back({p, 0, i});
                }
            }
        }
        if (allowTransitions) {
            for (std::size_t i = 0; i < s.transitions.size(); ++i) {
                const Transition& t = s.transitions[i];
                if (!t.exitTime) {
                    continue;
                }
                const double e = *t.exitTime;
                // Means no point in this loop; it fails the test against n0 below, which is at
                // least 0.
                double p = -1;
                if (s.loop && e < 1) {
                    p = k + e;
                } else if (!perLoop || (e >= k && e < k + 1)) {
                    p = e;
                }
                // An exit time reached exactly at n0 was open when the update began and already checked.
                if (p > n0 && p <= n1) {
                    points.push_back({p, 1, i});
                }
            }
        }
        // Being stable, the sort keeps ties in controller order: of two transitions with the same
        // exit time, the one listed first is tried first.
        std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
            return a.position != b.position ? a.position < b.position : a.kind < b.kind;
        });
        for (const Point& p : points) {
            if (p.kind == 0) {
                // Moved along with each event, so a handler that queries the animator sees the
                // event's moment and not the end of the frame.
                layers_[static_cast<std::size_t>(l)].time = p.position;
                if (!FireEvent(l, s.events[p.index], generation)) {
                    return false;
                }
            } else if (ConditionsHold(s.transitions[p.index])) {
                // Events at the very moment of the exit have fired (they sort first).
                result.transition = &s.transitions[p.index];
                result.at = p.position;
                return true;
            }
        }
    }
    return true;
}

bool Animator::CallBehaviours(int l, Callback callback, std::uint64_t generation) {
    const int state = layers_[static_cast<std::size_t>(l)].state;
    // A snapshot, since a callback may add behaviours or swap the controller and so change
    // behaviours_ under the loop. One destroyed meanwhile reads as null and is skipped; one added
    // meanwhile waits for the next round of calls.
    std::vector<Ref<StateMachineBehaviour>> targets;
    for (const auto& b : behaviours_) {
        if (b.layer == l && b.state == state) {
            targets.emplace_back(b.behaviour.get());
        }
    }
    if (targets.empty()) {
        return true;
    }
    // Taken once, so every behaviour in this round gets the same info.
    const AnimatorStateInfo info = MakeInfo(l);
    for (const auto& target : targets) {
        StateMachineBehaviour* b = target.Get();
        if (b == nullptr) {
            continue;
        }
        switch (callback) {
            case Callback::Enter:
                InvokeGuarded(*b, "OnStateEnter", [&] { b->OnStateEnter(*this, info, l); });
                break;
            case Callback::Update:
                InvokeGuarded(*b, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info, l); });
                break;
            case Callback::Exit:
                InvokeGuarded(*b, "OnStateExit", [&] { b->OnStateExit(*this, info, l); });
                break;
        }
        // Checked after the last target too, so that true means the caller may go on using the
        // layer.
        if (!Going(generation)) {
            return false;
        }
    }
    return true;
}

// Delivers one event to the registered handlers and then to the components of the object, from a
// copy of its data. False means a callback stopped the update, and the receivers left over are not
// called.
bool Animator::FireEvent(int l, const ClipEvent& clipEvent, std::uint64_t generation) {
    AnimationEvent event;
    event.functionName = clipEvent.functionName;
    event.stringParameter = clipEvent.stringParameter;
    event.intParameter = clipEvent.intParameter;
    event.floatParameter = clipEvent.floatParameter;
    event.time = clipEvent.time;
    event.animatorStateInfo = MakeInfo(l);
    event.layerIndex = l;
    const std::string stateName = CurrentState(l).fullPath;

    bool received = false;
    // Copied out because a handler may register or unregister others, which would disturb a loop
    // over eventHandlers_.
    std::vector<EventHandler> handlers;
    for (const auto& h : eventHandlers_) {
        if (h.functionName == event.functionName) {
            handlers.push_back(h.handler);
        }
    }
    const std::string where = "Animator." + event.functionName;
    for (const auto& handler : handlers) {
        // Set before the call: a handler that throws still counts as a receiver, so its failure is
        // reported without a second warning.
        received = true;
        InvokeGuarded(where.c_str(), [&] { handler(event); });
        if (!Going(generation)) {
            return false;
        }
    }

    GameObject* object = gameObject();
    // Held as Refs for the same reason: a receiver may add or destroy components of this object
    // while the event goes round.
    std::vector<Ref<Component>> components;
    components.reserve(object->componentCount());
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        components.emplace_back(object->GetComponentAt(i));
    }
    for (const auto& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr || component->IsBeingDestroyed()) {
            continue;
        }
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        if (receiver == nullptr || !receiver->HandlesAnimationEvent(event.functionName)) {
            continue;
        }
        received = true;
        InvokeGuarded(*component, event.functionName.c_str(),
                      [&] { receiver->ReceiveAnimationEvent(event); });
        if (!Going(generation)) {
            return false;
        }
    }
    if (!received) {
        Console::Warning(ToString() + ": the animation event \"" + event.functionName + "\" of state \"" +
                         stateName + "\" has no receiver");
    }
    return true;
}

}  // namespace Tovu::Engine
