#pragma once

// The fixture of the analytics tests (included only by *_test.cpp files): a recording crash reporter, and no
// service locator, console listeners or loaded assets left over from one test for the next.

#include <gtest/gtest.h>

#include <memory>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Analytics::Testing {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    }
    void TearDown() override {
        ::Tovu::Services::ServiceLocator::set_Current(nullptr);
        Platform::CrashReporter::SetCurrent(nullptr);
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
        Engine::Console::Reset();
    }
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
};

}  // namespace Tovu::Analytics::Testing
