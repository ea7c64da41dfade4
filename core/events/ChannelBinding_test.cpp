/*
 * Checks that a binding hears its channel only while it is enabled, for a channel that carries an
 * argument and for one that does not. Each test is written once and runs for both kinds; a kind
 * supplies the channel type, a handler that writes to `heard` and the way to raise. The tests
 * build a binding, change its enabled state, channel or lifetime, then look at what one raise adds
 * to `heard` or how many actions the channel holds.
 */
#include "core/events/ChannelBinding.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Core::Events {
namespace {

using Strings = std::vector<std::string>;

// How each kind of channel is raised and heard: the handler writes down what reached it.
struct WithArgument {
    using Channel = GameEventArg;
    static Channel::Action Recorder(Strings& heard) {
        // any_cast throws unless the value holds exactly a std::string, so a payload changed on
        // the way would fail the test.
        return [&heard](const std::any& value) { heard.push_back(std::any_cast<std::string>(value)); };
    }
    static void Raise(Channel& channel, const std::string& what) { channel.Raise(std::any(what)); }
};

struct WithoutArgument {
    using Channel = GameEvent;
    static Channel::Action Recorder(Strings& heard) {
        return [&heard] { heard.push_back("raised"); };
    }
    // The unused string keeps the signature equal to the other kind's, so HeardOnRaise can call
    // either one.
    static void Raise(Channel& channel, const std::string&) { channel.Raise(); }
};

template <class Kind>
class ChannelBindingTest : public ::testing::Test {
protected:
    using Channel = typename Kind::Channel;
    using Binding = ChannelBinding<Channel>;

    ChannelBindingTest() { h.scene(); }

    // A binding made the way a scene builder makes one: its fields set before the build scope closes.
    Binding* Build(bool withChannel = true, bool withHandler = true) {
        // Holds back OnEnable until the function returns, so the channel and the handler are in
        // place when the binding subscribes.
        Engine::SceneManager::BuildScope build;
        auto* binding = Engine::GameObject::Create("Hearer")->AddComponent<Binding>();
        if (withChannel) {
            binding->channel = channel;
        }
        if (withHandler) {
            binding->handler = Kind::Recorder(heard);
        }
        return binding;
    }

    // One raise, then how many times it was heard.
    std::size_t HeardOnRaise() {
        // Counts the difference, so a test can call this repeatedly without clearing `heard`.
        const std::size_t before = heard.size();
        Kind::Raise(*channel, "payload");
        return heard.size() - before;
    }

    Engine::EngineHarness h;
    std::shared_ptr<Channel> channel = std::make_shared<Channel>();
    Strings heard;
};

using Kinds = ::testing::Types<WithArgument, WithoutArgument>;
TYPED_TEST_SUITE(ChannelBindingTest, Kinds);

TYPED_TEST(ChannelBindingTest, ARaiseReachesTheHandlerOnlyWhileTheObjectIsEnabled) {
    // In a typed test the fixture is a dependent base class, so its members must be reached
    // through `this->`.
    auto* binding = this->Build();
    this->h.Tick();
    Strings expected{std::is_same_v<TypeParam, WithArgument> ? "payload" : "raised"};
    EXPECT_EQ(this->HeardOnRaise(), 1u);
    EXPECT_EQ(this->heard, expected) << "the raise's argument is handed on unchanged";

    binding->set_enabled(false);
    this->h.Tick();
    EXPECT_EQ(this->HeardOnRaise(), 0u) << "a disabled binding";
    binding->set_enabled(true);
    this->h.Tick();
    EXPECT_EQ(this->HeardOnRaise(), 1u);

    binding->gameObject()->SetActive(false);
    this->h.Tick();
    EXPECT_EQ(this->HeardOnRaise(), 0u) << "an inactive object";
    binding->gameObject()->SetActive(true);
    this->h.Tick();
    EXPECT_EQ(this->HeardOnRaise(), 1u);
    EXPECT_TRUE(this->h.UnhandledReports().empty());
}

TYPED_TEST(ChannelBindingTest, NothingIsHeardBeforeTheBuildEnablesTheObject) {
    // Stays open until the test ends, so the object is not yet enabled at the raise although both
    // fields are set.
    Engine::SceneManager::BuildScope build;
    auto* binding = Engine::GameObject::Create("Hearer")->AddComponent<typename TestFixture::Binding>();
    binding->channel = this->channel;
    binding->handler = TypeParam::Recorder(this->heard);
    EXPECT_EQ(this->HeardOnRaise(), 0u);
    EXPECT_FALSE(binding->IsSubscribed());
}

TYPED_TEST(ChannelBindingTest, EnablingAgainNeverDoublesTheSubscription) {
    auto* binding = this->Build();
    // Each round ends and remakes the subscription twice, once through the component and once
    // through the object. Over three rounds that is six times, so a count of 1 afterwards shows
    // that each earlier one was taken off.
    for (int round = 0; round < 3; ++round) {
        binding->set_enabled(false);
        binding->set_enabled(true);
        binding->set_enabled(true);  // already enabled: no second OnEnable
        binding->gameObject()->SetActive(false);
        binding->gameObject()->SetActive(true);
        this->h.Tick();
    }
    EXPECT_EQ(this->channel->actionCount(), 1u);
    EXPECT_EQ(this->HeardOnRaise(), 1u);
}

TYPED_TEST(ChannelBindingTest, DestroyingTheObjectEndsTheSubscription) {
    auto* binding = this->Build();
    this->h.Tick();
    Engine::Destroy(binding->gameObject());
    EXPECT_EQ(this->HeardOnRaise(), 1u) << "the object lives until the end of the frame";
    this->h.Tick();
    // Read before the next raise, so it was the binding that took its entry off, not a raise
    // clearing up.
    EXPECT_EQ(this->channel->actionCount(), 0u);
    EXPECT_EQ(this->HeardOnRaise(), 0u);

    // The component alone, at once.
    auto* other = this->Build();
    EXPECT_EQ(this->HeardOnRaise(), 1u);
    // Needs no tick: the component unsubscribes inside this call.
    Engine::DestroyImmediate(other);
    EXPECT_EQ(this->HeardOnRaise(), 0u);
    EXPECT_TRUE(this->h.UnhandledReports().empty());
}

TYPED_TEST(ChannelBindingTest, WithoutAChannelOrAHandlerItHearsNothingAndDoesNotFail) {
    auto* noChannel = this->Build(/*withChannel=*/false);
    auto* noHandler = this->Build(/*withChannel=*/true, /*withHandler=*/false);
    this->h.Tick();
    EXPECT_FALSE(noChannel->IsSubscribed());
    EXPECT_FALSE(noHandler->IsSubscribed());
    EXPECT_EQ(this->channel->actionCount(), 0u);
    EXPECT_EQ(this->HeardOnRaise(), 0u);
    // Disabling a binding that never subscribed must do no harm, and neither must destroying one,
    // as the next line does.
    noChannel->set_enabled(false);
    Engine::Destroy(noHandler->gameObject());
    this->h.Tick();

    // Fields set later count from the next enable.
    noChannel->channel = this->channel;
    noChannel->set_enabled(true);
    EXPECT_EQ(this->HeardOnRaise(), 1u);
    EXPECT_TRUE(this->h.UnhandledReports().empty());
}

TYPED_TEST(ChannelBindingTest, TheSubscriptionComesOffTheChannelItWasMadeOn) {
    auto* binding = this->Build();
    const auto first = this->channel;
    // Swapped while enabled: the subscription stays on the first channel until the binding is
    // disabled, and the new channel has no action before the next enable.
    binding->channel = std::make_shared<typename TestFixture::Channel>();
    binding->set_enabled(false);
    EXPECT_EQ(first->actionCount(), 0u);
    EXPECT_EQ(binding->channel->actionCount(), 0u);
    binding->set_enabled(true);
    EXPECT_EQ(binding->channel->actionCount(), 1u);
    // HeardOnRaise raises the fixture's channel, which is still the first one.
    EXPECT_EQ(this->HeardOnRaise(), 0u) << "the first channel is no longer heard";
}

}  // namespace
}  // namespace Tovu::Core::Events
