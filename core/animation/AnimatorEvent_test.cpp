/*
 * Plays a one-second clip whose event lies at 0.25 s and checks what the event components do when
 * it is reached. With frames of 0.125 s the event is due on the second frame, and both tests count
 * from that.
 */
#include "core/animation/AnimatorEvent.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/AnimationTestSupport.h"
#include "core/events/GameEventArg.h"

namespace Tovu::Core::Animations {
namespace {

using Engine::Animator;
using Engine::GameObject;
using Testing::kDt;

class AnimatorEventTest : public Testing::AnimatorTest {};

// A clip of "shown" calls SendEvent a quarter of the way in.
constexpr const char* kEventController = R"({
  "layers": [{"states": [
    {"name": "shown", "length": 1, "events": [{"time": 0.25, "function": "SendEvent"}]}
  ]}]
})";

TEST_F(AnimatorEventTest, AnimatorEventRaisesItsChannelWithItsIdWhenTheClipCallsSendEvent) {
    object = GameObject::Create("Collect", h.scene());
    auto channel = std::make_shared<Events::GameEventArg>();
    auto* first = object->AddComponent<AnimatorEvent>();
    first->eventId = "shield_reached_target";
    first->animationEvent = channel;
    // A second component with the same function name and channel shows that one clip event reaches
    // both.
    auto* second = object->AddComponent<AnimatorEvent>();
    second->eventId = "show_progress_bar";
    second->animationEvent = channel;
    Animator* a = object->AddComponent<Animator>();
    a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kEventController));
    std::vector<std::string> ids;
    channel->RegisterListener([&](const std::any& arg) { ids.push_back(std::any_cast<std::string>(arg)); });
    h.Tick(kDt);
    // Only 0.125 s has passed, short of the event's 0.25 s.
    EXPECT_TRUE(ids.empty());
    h.Tick(kDt);
    // The ids arrive in the order in which the components were added.
    EXPECT_EQ(ids, (std::vector<std::string>{"shield_reached_target", "show_progress_bar"}));
}

TEST_F(AnimatorEventTest, AnimatorEventWithoutAChannelIsReportedAndTheAnimatorGoesOn) {
    object = GameObject::Create("Collect", h.scene());
    object->AddComponent<AnimatorEvent>()->eventId = "x";
    Animator* a = object->AddComponent<Animator>();
    a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kEventController));
    // The failure comes on frame 2; the third frame shows that the animator still advances, to 3 x
    // 0.125 = 0.375 of the clip.
    h.RunFrames(3, kDt);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no animationEvent channel"), std::string::npos) << failures[0];
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

}  // namespace
}  // namespace Tovu::Core::Animations
