#pragma once

// Test helpers of the message records: the sample replies and a fixture that records warnings.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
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
    void SetUp() override { Server::RegisterRecordTypes(); }

    std::vector<std::string> LoggedLines() const { return capture_.CrashLines(); }
    bool Logged(const std::string& part) const { return capture_.CountCrashLinesContaining(part) > 0; }

    ::Tovu::Testing::TestLogCapture capture_;
};

}  // namespace Tovu::Services::API::Testing
