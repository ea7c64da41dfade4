/*
 * Checks both routes by which a state entry is announced: the static event, and the optional
 * channel as heard through a listener component. The notifier sits on "shown", so the first tick,
 * which enters "waiting", must stay silent and the tick after "go" must announce once.
 */
#include "core/animation/AnimationStateNotifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/animation/AnimationStateData.h"
#include "core/animation/AnimationTestSupport.h"
#include "core/animation/GameEventAnimationListener.h"
#include "core/events/GameEventArg.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Core::Animations {
namespace {

using Engine::Animator;
using Engine::GameObject;
using Testing::kDt;

class AnimationStateNotifierTest : public Testing::AnimatorTest {};

TEST_F(AnimationStateNotifierTest, TheNotifierAnnouncesEachEntryWithTheAnimatorAndTheShortNameHash) {
    Animator* a = MakeAnimator();
    a->AddStateBehaviour<AnimationStateNotifier>("shown");
    std::vector<std::pair<Animator*, int>> heard;
    // The event is static and this handler refers to a local vector, so it must not stay
    // subscribed; the fixture's destructor clears the event.
    AnimationStateNotifier::AnimationStateEnter().Add(
        [&](Animator* animator, int hash) { heard.emplace_back(animator, hash); });
    h.Tick(kDt);
    EXPECT_TRUE(heard.empty()) << "entering a state without a notifier announces nothing";
    a->SetTrigger("go");
    h.Tick(kDt);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, a);
    EXPECT_EQ(heard[0].second, Animator::StringToHash("shown"));
    EXPECT_TRUE(failures.empty()) << "a notifier without a channel raises only the static event";
}

TEST_F(AnimationStateNotifierTest, TheNotifierRaisesItsChannelWithTheStateDataForAListenerComponent) {
    Animator* a = MakeAnimator();
    auto channel = std::make_shared<Events::GameEventArg>();
    a->AddStateBehaviour<AnimationStateNotifier>("shown")->stateEnterEvent = channel;

    Events::GameEventAnimationListener* listener = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        listener =
            GameObject::Create("Listener", h.scene())->AddComponent<Events::GameEventAnimationListener>();
        // Set while the build scope is still open, so the listener has its channel by the time the
        // scope ends.
        listener->Event = channel;
    }
    // Holds copies, so the data can be examined after the raise is over.
    std::vector<AnimationStateData> received;
    listener->response.Add([&](const AnimationStateData& data) { received.push_back(data); });

    h.Tick(kDt);
    a->SetTrigger("go");
    h.Tick(kDt);
    // An assertion rather than an expectation, because the lines below index the first element.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].animator.Get(), a);
    EXPECT_TRUE(received[0].stateInfo.IsName("shown"));
    EXPECT_EQ(received[0].stateInfo.shortNameHash, Animator::StringToHash("shown"));
}

}  // namespace
}  // namespace Tovu::Core::Animations
