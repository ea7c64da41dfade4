// The listeners that carry an attack, a loot and their rewards from the game's channels to scene objects:
// each hands on exactly its own kind of argument, and reports anything else instead of passing it on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/logger/TovuLogger.h"
#include "covel/listeners/ActionRewardEventListener.h"
#include "covel/listeners/AnimatedRewardEventListener.h"
#include "covel/listeners/AttackEventListener.h"
#include "covel/listeners/LootEventListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Covel {
namespace {

using Rewards::ClaimedReward;

// Puts all the listeners of a test on one channel and records what the logger reports as crash-log
// lines, so both the arguments handed on and those refused can be counted.
class ActionListenersTest : public testing::Test {
protected:
    // Logger and crash reporter are process-wide, so they are set up afresh for each test. The
    // recorder already exists here, as member initialisers run before the constructor's body.
    ActionListenersTest() {
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Platform::CrashReporter::SetCurrent(crash);
    }
    // Detaches the recorder while it is still alive: the members are destroyed after this body has
    // run.
    ~ActionListenersTest() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
    }

    template <class L>
    L* MakeListener(const std::string& name) {
        // The scope stays open until the function returns, so the listener has its channel before
        // the scope closes.
        Engine::SceneManager::BuildScope build;
        auto* listener = Engine::GameObject::Create(name, h.scene())->AddComponent<L>();
        listener->Event = channel;
        return listener;
    }

    // Declared first and so destroyed last, after the fixture has let go of the channel and the
    // recorder.
    Engine::EngineHarness h;
    std::shared_ptr<Platform::RecordingCrashReporter> crash =
        std::make_shared<Platform::RecordingCrashReporter>();
    std::shared_ptr<Core::Events::GameEventArg> channel = std::make_shared<Core::Events::GameEventArg>();
};

// Four raises reach four listeners, which makes 16 deliveries: 4 match their listener's type and
// are heard, the other 12 are reported, one line each.
TEST_F(ActionListenersTest, EachListenerHandsOnOnlyItsOwnArgument) {
    std::vector<std::string> heard;
    MakeListener<AttackEventListener>("Attack")->Response.Add([&](const AttackData& data) {
        // An AttackData may have no response, so the pointer is checked before its type is read.
        heard.push_back("attack " + (data.response ? data.response->type : "none"));
    });
    MakeListener<LootEventListener>("Loot")->sceneEvent.Add(
        [&](const LootActionResponse& loot) { heard.push_back("loot " + std::to_string(loot.lootAmount)); });
    MakeListener<ActionRewardEventListener>("Rewards")->sceneEvent.Add(
        [&](const std::vector<ClaimedReward>& rewards) {
            heard.push_back("rewards " + std::to_string(rewards.size()));
        });
    // Takes a single reward, where the listener above takes a list of the same type: the two must
    // not be confused.
    MakeListener<AnimatedRewardEventListener>("Reward")->sceneEvent.Add(
        [&](const ClaimedReward& reward) { heard.push_back("reward " + reward.source); });

    LootActionResponse loot;
    loot.lootAmount = 1200;
    ClaimedReward reward;
    reward.source = "attack";
    AttackData attack;
    attack.response = std::make_shared<Services::API::Response::ActionResponse>();
    attack.response->type = "superAttack";
    channel->Raise(attack);
    channel->Raise(loot);
    // The same reward twice: the list must arrive whole, with its duplicate, to be heard as
    // "rewards 2".
    channel->Raise(std::vector<ClaimedReward>{reward, reward});
    channel->Raise(reward);

    // Compares order as well as content, so each raise must have reached its handler before the
    // next one.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"attack superAttack", "loot 1200", "rewards 2", "reward attack"}));
    // Each argument reached the three listeners of other kinds as a wrong type: reported, never handed on.
    EXPECT_EQ(crash->lines().size(), 12u);
}

}  // namespace
}  // namespace Tovu::Covel
