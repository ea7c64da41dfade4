#pragma once

// The fixture of the state-behaviour and animator-event tests (included only by *_test.cpp files): a scene,
// an animator over a three-state controller driven only by triggers, and the failures the console reports.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "core/animation/AnimationDelayedTrigger.h"
#include "core/animation/AnimationStateNotifier.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/device/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Core::Animations::Testing {

// "waiting" holds until "go" moves it to "shown"; "leave" takes either back to "gone". Every state loops, so
// only triggers move the animator.
inline constexpr const char* kController = R"({
  "parameters": [
    {"name": "go", "type": "Trigger"},
    {"name": "leave", "type": "Trigger"},
    {"name": "back", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "waiting",
    "states": [
      {"name": "waiting", "loop": true, "transitions": [
        {"to": "shown", "conditions": [{"parameter": "go", "mode": "If"}]},
        {"to": "gone", "conditions": [{"parameter": "leave", "mode": "If"}]}]},
      {"name": "shown", "loop": true, "transitions": [
        {"to": "gone", "conditions": [{"parameter": "leave", "mode": "If"}]}]},
      {"name": "gone", "loop": true, "transitions": [
        {"to": "waiting", "conditions": [{"parameter": "back", "mode": "If"}]}]}
    ]
  }]
})";

inline constexpr float kDt = 0.125f;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                failures.push_back(where + ": " + Engine::DescribeException(e));
            });
    }
    ~AnimatorTest() override {
        AnimationStateNotifier::AnimationStateEnter().Clear();
        Engine::StateMachineBehaviour::UnregisterType(AnimationStateNotifier::kTypeName);
        Engine::StateMachineBehaviour::UnregisterType(AnimationDelayedTrigger::kTypeName);
    }

    Engine::Animator* MakeAnimator(const std::string& name = "Fly") {
        object = Engine::GameObject::Create(name, h.scene());
        Engine::Animator* a = object->AddComponent<Engine::Animator>();
        a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        return a;
    }
    static std::string State(Engine::Animator* a) { return a->GetCurrentStateName(0); }

    Engine::EngineHarness h;
    Engine::GameObject* object = nullptr;
    std::vector<std::string> failures;
};

}  // namespace Tovu::Core::Animations::Testing
