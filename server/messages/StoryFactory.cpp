/*
 * Chooses a story class by looking the type up in the attack list, then the loot list, with the
 * plain StoryData as the fallback, so callers get an object for any text.
 */
#include "server/messages/StoryFactory.h"

#include <algorithm>

#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/CovelStoryTypes.h"
#include "server/records/covel/LootStoryData.h"

namespace Tovu::Rewards {

std::shared_ptr<Covel::StoryData> StoryFactory::CreateInstance(const std::string& type) {
    const auto& attacks = Covel::CovelStoryTypes::AttackStories;
    // The attack list wins if a text is ever put in both.
    if (std::find(attacks.begin(), attacks.end(), type) != attacks.end()) {
        return std::make_shared<Covel::AttackStoryData>();
    }
    const auto& loots = Covel::CovelStoryTypes::LootStories;
    if (std::find(loots.begin(), loots.end(), type) != loots.end()) {
        return std::make_shared<Covel::LootStoryData>();
    }
    return std::make_shared<Covel::StoryData>();
}

}  // namespace Tovu::Rewards
