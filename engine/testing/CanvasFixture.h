#pragma once

// A test fixture with a harness, one canvas made inside a build scope, taps on the primary pointer, and the
// failures that escaped engine callbacks while it ran. Test code only.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Engine {

class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture() {
        h.scene();
        SceneManager::BuildScope build;
        canvas = UiFactory::CreateCanvas("Canvas");
    }

    // A press and a release at `at`, one frame each.
    void Tap(Vec2 at) {
        Input::QueuePointerDown(at);
        h.Tick();
        Input::QueuePointerUp(at);
        h.Tick();
    }

    EngineHarness h;
    Canvas* canvas = nullptr;
    std::vector<std::string> failures;

private:
    ScopedSubscription<const std::exception_ptr&, const std::string&> failuresHeard_{
        Console::UnhandledException(), [this](const std::exception_ptr& e, const std::string& where) {
            failures.push_back(where + ": " + DescribeException(e));
        }};
};

}  // namespace Tovu::Engine
