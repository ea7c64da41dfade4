#pragma once

// Test helpers of the message records: the sample replies and a fixture that records warnings.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"
#include "server/messages/RecordTypes.h"

namespace Tovu::Services::API::Testing {

// The text of a sample under server/messages/testdata.
inline std::string ReadTestData(const std::string& name) {
    const std::string path = std::string(TOVU_MESSAGES_TESTDATA_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "missing sample " << path;
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Registers the record types and records what the logger writes to the crash log (warnings and errors).
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        Server::RegisterRecordTypes();
    }
    void TearDown() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Engine::Console::Reset();
    }

    std::vector<std::string> LoggedLines() const { return crash_->lines(); }
    bool Logged(const std::string& part) const {
        for (const auto& line : crash_->lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
};

}  // namespace Tovu::Services::API::Testing
