/*
 * Checks the constant lists and type names against small sample types, and the asset routines that
 * do nothing in the game. The fixture puts a recording crash reporter in place before each test,
 * so a test can tell whether a failure was logged.
 */
#include "core/types/TypeUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "core/types/EditorExtensions.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Core {
namespace Sample {

// The value of Down differs from its name and Empty has no text, so the list shows that values are
// returned, not names, and that an empty one is kept.
struct Directions {
    static constexpr const char* Up = "Up";
    static constexpr const char* Down = "down_value";
    static constexpr const char* Empty = "";
    static constexpr std::array<std::string_view, 3> ConstFields() { return {Up, Down, Empty}; }
};

struct NoConstants {
    int field = 0;
};

// ConstFields exists, so the type passes the compile-time check and fails only when it is called.
struct BrokenConstants {
    static std::vector<std::string> ConstFields() { throw std::runtime_error("table not ready"); }
};

template <class T>
struct Box {};

}  // namespace Sample

namespace {

class TypeUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        // The fixture holds the reporter too, so the tests can read what the logger sent to it.
        Platform::CrashReporter::SetCurrent(crash_);
    }
    // Undoes the set-up so that no reporter or logger state reaches the next test.
    void TearDown() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Logger::TovuLogger::ResetStaticSetUpForTests();
        Engine::Console::Reset();
    }
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
};

TEST_F(TypeUtilsTest, ListsConstantsInDeclarationOrder) {
    EXPECT_EQ(TypeUtils::GetConstFields<Sample::Directions>(),
              (std::vector<std::string>{"Up", "down_value", ""}));
    EXPECT_TRUE(crash_->entries().empty());
}

TEST_F(TypeUtilsTest, TypeWithoutConstantsGivesEmptyListQuietly) {
    EXPECT_TRUE(TypeUtils::GetConstFields<Sample::NoConstants>().empty());
    // A type that cannot have members, such as int, also fails the requires check at compile time
    // and takes the empty branch.
    EXPECT_TRUE(TypeUtils::GetConstFields<int>().empty());
    EXPECT_TRUE(crash_->entries().empty());
}

TEST_F(TypeUtilsTest, FailureWhileListingIsLoggedAndGivesEmptyList) {
    EXPECT_TRUE(TypeUtils::GetConstFields<Sample::BrokenConstants>().empty());
    ASSERT_EQ(crash_->exceptions().size(), 1u);
    EXPECT_NE(crash_->AllText().find("table not ready"), std::string::npos);
    EXPECT_NE(crash_->AllText().find("Tovu::Core::Sample::BrokenConstants"), std::string::npos);
}

TEST_F(TypeUtilsTest, NamesOfTypes) {
    struct Case {
        std::string full;
        std::string shortName;
        std::string expectedFull;
        std::string expectedShort;
    };
    // The Box row has separators inside its template brackets, so a search for the last one in the
    // whole text would give NoConstants> instead.
    const Case cases[] = {
        {TypeUtils::FullName<Sample::Directions>(), TypeUtils::ShortName<Sample::Directions>(),
         "Tovu::Core::Sample::Directions", "Directions"},
        {TypeUtils::FullName<int>(), TypeUtils::ShortName<int>(), "int", "int"},
        {TypeUtils::FullName<std::string>(), TypeUtils::ShortName<std::string>(), "std::string", "string"},
        {TypeUtils::FullName<Sample::Box<Sample::NoConstants>>(),
         TypeUtils::ShortName<Sample::Box<Sample::NoConstants>>(),
         "Tovu::Core::Sample::Box<Tovu::Core::Sample::NoConstants>", "Box<Tovu::Core::Sample::NoConstants>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.full, c.expectedFull);
        EXPECT_EQ(c.shortName, c.expectedShort);
    }
}

TEST_F(TypeUtilsTest, EditorRoutinesDoNothingInTheGame) {
    Sample::NoConstants asset;
    // Differs from the default 0, so that a reset of the asset would be noticed.
    asset.field = 7;
    Extensions::EditorExtensions::ExportToJson(asset, true, "out.json");
    EXPECT_FALSE(Extensions::EditorExtensions::LoadFromJsonFile(asset));
    EXPECT_EQ(asset.field, 7);
    EXPECT_EQ(Extensions::EditorExtensions::LoadFromJsonFile<Sample::NoConstants>(), nullptr);
}

}  // namespace
}  // namespace Tovu::Core
