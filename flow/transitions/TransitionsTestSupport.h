#pragma once

// The fixture of this folder's tests (included only by *_test.cpp files): an engine harness with the game's
// sorting layers, a canvas made inside a build scope, the failures that escaped engine callbacks, and helpers
// for animators and promises.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Transitions::Testing {

class TransitionsTest : public ::testing::Test {
protected:
    TransitionsTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("GameCanvas");
    }

    // An object on the canvas with an animator playing `controllerJson`.
    Engine::Animator* MakeAnimator(const std::string& name, const char* controllerJson) {
        Engine::GameObject* object = Engine::GameObject::CreateUI(name, canvas->transform());
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(controllerJson));
        return animator;
    }

    static std::string State(const Engine::Animator* animator) { return animator->GetCurrentStateName(0); }

    // The failure a rejected promise carries, as text.
    template <class T>
    static std::string Failure(const Engine::Promise<T>& promise) {
        return promise.IsRejected() ? Engine::DescribeException(promise.error()) : std::string();
    }
    // Whether a rejected promise carries an E.
    template <class E, class T>
    static bool RejectedWith(const Engine::Promise<T>& promise) {
        if (!promise.IsRejected()) {
            return false;
        }
        try {
            std::rethrow_exception(promise.error());
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    Tovu::Testing::ScopedGlobal<std::vector<std::string>> layers_{
        &Engine::SortingLayer::SetLayers, {"Default", "Effects", "Dialogs"}, {"Default"}};
    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    std::vector<std::string> failures;

private:
    Engine::ScopedSubscription<const std::exception_ptr&, const std::string&> failuresHeard_{
        Engine::Console::UnhandledException(), [this](const std::exception_ptr& e, const std::string& where) {
            failures.push_back(where + ": " + Engine::DescribeException(e));
        }};
};

}  // namespace Tovu::Transitions::Testing
