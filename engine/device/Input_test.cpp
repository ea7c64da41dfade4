/*
 * Drives Input the way a window and the engine would: queue events, call BeginFrame, then read the
 * frame's state. Each BeginFrame stands for one frame, so a second call with nothing queued shows
 * which flags are edges and which persist.
 */
#include "engine/device/Input.h"

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

// Input state is static, so it is reset on both sides of a test to keep held keys and queued
// events from leaking into another.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, AKeyPressIsDownForExactlyOneFrame) {
    Input::QueueKeyPress(KeyCode::Escape);
    EXPECT_FALSE(Input::GetBackKeyDown());  // not before the input step
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // Down and up were replayed in the same step, so both edges are set although the key ends up
    // not held.
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, AHeldKeyIsDownOnceAndHeldUntilReleased) {
    Input::QueueKeyDown(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Input::QueueKeyDown(KeyCode::Space);  // key repeat: not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::QueueKeyUp(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // Count is not a key and must read as not pressed.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
}

TEST_F(InputTest, PointerEdgesAndPosition) {
    Input::QueuePointerDown({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 20));
    Input::QueuePointerMove({15, 25});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(15, 25));
    // The release carries its own position, which also moves the pointer.
    Input::QueuePointerUp({16, 26});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    // A tap inside one frame shows both edges.
    Input::QueuePointerDown({1, 1});
    Input::QueuePointerUp({1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

}  // namespace
}  // namespace Tovu::Engine
