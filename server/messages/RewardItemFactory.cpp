/*
 * Maps a reward type text to a new, empty object of its class, trying the three kinds with their
 * own class first and then the seven plain ones. RegisterRewards in RecordTypes.cpp lists the same
 * ten kinds for reading replies, so a new kind must be added in both places.
 */
#include "server/messages/RewardItemFactory.h"

#include "core/logger/TovuLogger.h"
#include "server/data/RewardTypes.h"
#include "server/records/collectibles/CardRewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/TokenRewardItem.h"

namespace Tovu::Rewards {

std::shared_ptr<RewardItem> RewardItemFactory::CreateInstance(const std::string& type) {
    if (type == RewardTypes::Card) {
        return std::make_shared<Collectibles::CardRewardItem>();
    }
    if (type == RewardTypes::Token) {
        return std::make_shared<Collectibles::TokenRewardItem>();
    }
    if (type == RewardTypes::CardPack) {
        return std::make_shared<Collectibles::PackRewardItem>();
    }
    for (const char* plain : {RewardTypes::Gold, RewardTypes::Spins, RewardTypes::Xp, RewardTypes::Shield,
                              RewardTypes::SuperAttackProgress, RewardTypes::SuperLootProgress,
                              RewardTypes::SuperDefenseProgress}) {
        if (type == plain) {
            return std::make_shared<RewardItem>();
        }
    }
    Core::Logger::TovuLogger::Error("Item type " + type + " is not supported for RewardItem");
    // Callers must check for null, since an unlisted type yields no object to fill.
    return nullptr;
}

}  // namespace Tovu::Rewards
