// The hook through which the composition root hands the first scene its start-up work.
#include "flow/loading/BootstrapHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "flow/loading/TestBootstrapHook.h"

namespace Tovu::Loading {
namespace {

constexpr const char* kNoBootstrap = "No bootstrap is set: the services were not created";

// Counts lines equal to the whole text, so a line that merely contains it does not count.
int CountOf(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

TEST(BootstrapHookTest, InitializeRunsTheWorkSetAndInitializedAsksIt) {
    Tovu::Testing::TestLogCapture capture;
    // Puts its own work and question in place: Initialize() below raises its counter, and clearing
    // its flag turns the answer back to false.
    Testing::TestBootstrapHook hook;
    EXPECT_FALSE(BootstrapHook::Initialized());
    BootstrapHook::Initialize();
    EXPECT_EQ(hook.initializations, 1);
    EXPECT_TRUE(BootstrapHook::Initialized());
    hook.bootstrapped = false;
    EXPECT_FALSE(BootstrapHook::Initialized()) << "asked each time, not remembered";
    EXPECT_EQ(CountOf(capture.Console(Engine::LogType::Error), kNoBootstrap), 0);
}

TEST(BootstrapHookTest, ASecondSetReplacesTheFirst) {
    // Declared outside the block so that the counters outlive the callbacks that refer to them.
    int first = 0;
    int second = 0;
    {
        Testing::TestBootstrapHook guard;  // clears whatever is set by the end of this block
        BootstrapHook::Set([&] { ++first; }, [] { return false; });
        // The two questions answer differently, so the true expected below can only come from this
        // second Set().
        BootstrapHook::Set([&] { ++second; }, [] { return true; });
        BootstrapHook::Initialize();
        EXPECT_TRUE(BootstrapHook::Initialized());
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(BootstrapHookTest, WithNoneSetInitializeLogsAnErrorAndInitializedIsFalse) {
    Tovu::Testing::TestLogCapture capture;
    int runs = 0;
    {
        Testing::TestBootstrapHook hook(true);
        BootstrapHook::Set([&] { ++runs; }, [] { return true; });
        BootstrapHook::Clear();
        EXPECT_FALSE(BootstrapHook::Initialized()) << "cleared";
        BootstrapHook::Initialize();
        EXPECT_EQ(runs, 0);
    }
    // The guard's end clears the hook too.
    EXPECT_FALSE(BootstrapHook::Initialized());
    BootstrapHook::Initialize();
    // One error comes from the cleared hook inside the block and one from the call just above,
    // hence 2.
    EXPECT_EQ(CountOf(capture.Console(Engine::LogType::Error), kNoBootstrap), 2);
}

TEST(BootstrapHookTest, ASetWithoutTheQuestionIsNotInitialized) {
    Testing::TestBootstrapHook guard;
    // The null question becomes an empty std::function, so Initialized() has to answer without
    // calling it.
    BootstrapHook::Set([] {}, nullptr);
    EXPECT_FALSE(BootstrapHook::Initialized());
}

}  // namespace
}  // namespace Tovu::Loading
