/*
 * Fills the shared JSON type switches that decide which C++ class a reply object becomes, judged
 * by its "type" text. Rewards, slot actions and stories each have a switch of their own. They
 * differ in how they treat an unlisted type: actions and stories fall back to their base record,
 * while rewards have no fallback and report the type through a handler.
 */
#include "server/messages/RecordTypes.h"

#include <string>

#include "core/logger/TovuLogger.h"
#include "engine/data/JsonTypeSwitch.h"
#include "server/data/ActionResponse.h"
#include "server/data/RewardItem.h"
#include "server/data/RewardTypes.h"
#include "server/records/collectibles/CardRewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "server/records/covel/ActionTypes.h"
#include "server/records/covel/AttackActionResponse.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/CovelStoryTypes.h"
#include "server/records/covel/LootActionResponse.h"
#include "server/records/covel/LootStoryData.h"

namespace Tovu::Server {

namespace {

using Engine::JsonTypeSwitch;

// Type texts come from outside; a log line quotes only the start of one.
std::string Shortened(const std::string& text) {
    constexpr std::size_t kMax = 64;
    // The result has at most 67 characters: a text of 5000 gives its first 64 and the three dots.
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

void RegisterRewards() {
    auto& rewards = JsonTypeSwitch<Rewards::RewardItem>::Shared();
    // These seven kinds use the base record, yet each must be named: with no fallback for rewards,
    // a kind missing here would be dropped from replies.
    for (const char* type :
         {Rewards::RewardTypes::Gold, Rewards::RewardTypes::Spins, Rewards::RewardTypes::Xp,
          Rewards::RewardTypes::Shield, Rewards::RewardTypes::SuperAttackProgress,
          Rewards::RewardTypes::SuperLootProgress, Rewards::RewardTypes::SuperDefenseProgress}) {
        rewards.Register<Rewards::RewardItem>(type);
    }
    rewards.Register<Collectibles::CardRewardItem>(Rewards::RewardTypes::Card);
    rewards.Register<Collectibles::TokenRewardItem>(Rewards::RewardTypes::Token);
    rewards.Register<Collectibles::PackRewardItem>(Rewards::RewardTypes::CardPack);
    // `path` tells where in the reply the reward stood, such as "claimableRewards[0].rewards[1]";
    // it is empty when the reward is the root.
    rewards.SetUnknownTypeHandler([](const std::string& type, const std::string& path) {
        Core::Logger::TovuLogger::Warn("Item type " + Shortened(type) +
                                       " is not supported for RewardItem; the " + "reward at " +
                                       (path.empty() ? std::string("top level") : path) + " is left out");
    });
}

void RegisterActions() {
    using Services::API::Response::ActionResponse;
    auto& actions = JsonTypeSwitch<ActionResponse>::Shared();
    actions.Register<Covel::AttackActionResponse>(Covel::ActionTypes::Attack);
    actions.Register<Covel::AttackActionResponse>(Covel::ActionTypes::SuperAttack);
    actions.Register<Covel::LootActionResponse>(Covel::ActionTypes::Loot);
    actions.Register<Covel::LootActionResponse>(Covel::ActionTypes::SuperLoot);
    actions.SetFallback<ActionResponse>();
    // The observer also sees types that end in the fallback, so an unlisted action still leaves a
    // trace in the log.
    actions.SetTypeObserver([](const std::string& type) {
        // "{{" keeps a type text with braces from being read as a format.
        std::string quoted;
        // Shortening comes before doubling, so the cut cannot split a doubled brace: "a{b" is
        // passed on as "a{{b".
        for (char c : Shortened(type)) {
            quoted += c == '{' ? "{{" : c == '}' ? "}}" : std::string(1, c);
        }
        Core::Logger::TovuLogger::Log("CreateInstanceByType: Got " + quoted);
    });
}

void RegisterStories() {
    auto& stories = JsonTypeSwitch<Covel::StoryData>::Shared();
    // The type lists are kept in CovelStoryTypes, so a story type added to one of them is
    // registered with no change here.
    for (const auto type : Covel::CovelStoryTypes::AttackStories) {
        stories.Register<Covel::AttackStoryData>(std::string(type));
    }
    for (const auto type : Covel::CovelStoryTypes::LootStories) {
        stories.Register<Covel::LootStoryData>(std::string(type));
    }
    stories.SetFallback<Covel::StoryData>();
}

}  // namespace

void RegisterRecordTypes() {
    // Each call fills a different switch, so the three may run in any order.
    RegisterRewards();
    RegisterActions();
    RegisterStories();
}

}  // namespace Tovu::Server
