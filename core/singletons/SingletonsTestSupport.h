#pragma once

// The fixture of the singleton tests (included only by *_test.cpp files): a scene, and the error lines the
// bases log, recorded by a crash reporter of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "engine/testing/EngineHarness.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Singletons::Testing {

class SingletonTest : public testing::Test {
protected:
    void SetUp() override {
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        h_.scene();
    }
    void TearDown() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
    }
    // The error lines logged so far (information lines never reach the crash log).
    std::vector<std::string> Errors() const { return crash_->lines(); }

    Engine::EngineHarness h_;
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
};

}  // namespace Tovu::Singletons::Testing
