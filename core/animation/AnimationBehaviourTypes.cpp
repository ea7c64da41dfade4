/*
 * Registers, under their type names, two factories that build state behaviours from the JSON
 * settings of a controller file. Each factory creates the behaviour with its C++ defaults and
 * overwrites only the members that the settings give.
 */
#include "core/animation/AnimationBehaviourTypes.h"

#include <memory>
#include <string>

#include "core/animation/AnimationDelayedTrigger.h"
#include "core/animation/AnimationStateNotifier.h"
#include "core/events/EventAssetTypes.h"
#include "core/events/GameEventArg.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Core::Animations {

namespace {

// Settings that are not an object, a missing member and an explicit null all come back as null, so
// callers treat them alike as "not set".
const Engine::JsonValue* Member(const Engine::JsonValue& settings, const char* name) {
    if (!settings.is_object()) {
        return nullptr;
    }
    const Engine::JsonValue* member = Engine::Detail::FindMember(settings, name);
    return member != nullptr && !member->is_null() ? member : nullptr;
}

std::unique_ptr<Engine::StateMachineBehaviour> MakeNotifier(const Engine::JsonValue& settings) {
    auto notifier = std::make_unique<AnimationStateNotifier>();
    if (const auto* path = Member(settings, "stateEnterEvent")) {
        // Unlike a missing member, one of the wrong type is an error: the throw leaves the factory
        // and the unique_ptr frees the half-built notifier.
        if (!path->is_string()) {
            throw Engine::JsonParseError("stateEnterEvent", "expected the resource path of a channel");
        }
        // Loading a channel needs its asset type registered, so the types are added first unless
        // that has already happened.
        if (!Engine::AssetTypeRegistry::Shared().Has("GameEventArg")) {
            Events::RegisterEventAssetTypes();
        }
        notifier->stateEnterEvent =
            Engine::AssetDatabase::Shared().Load<Events::GameEventArg>(path->get<std::string>());
    }
    return notifier;
}

std::unique_ptr<Engine::StateMachineBehaviour> MakeDelayedTrigger(const Engine::JsonValue& settings) {
    auto delayed = std::make_unique<AnimationDelayedTrigger>();
    if (const auto* trigger = Member(settings, "trigger")) {
        // Runs only when the member is present, so a file without "delay" keeps the behaviour's
        // default delay.
        Engine::ReadJson(*trigger, delayed->trigger);
    }
    if (const auto* delay = Member(settings, "delay")) {
        Engine::ReadJson(*delay, delayed->delay);
    }
    return delayed;
}

}  // namespace

void RegisterAnimationBehaviourTypes() {
    Engine::StateMachineBehaviour::RegisterType(AnimationStateNotifier::kTypeName, MakeNotifier);
    Engine::StateMachineBehaviour::RegisterType(AnimationDelayedTrigger::kTypeName, MakeDelayedTrigger);
}

}  // namespace Tovu::Core::Animations
