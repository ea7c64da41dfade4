#pragma once

#include <memory>
#include <string>

#include "server/records/covel/StoryData.h"

namespace Tovu::Rewards {

// The story classes by story type.
class StoryFactory {
public:
    StoryFactory() = delete;

    // A new, empty story: AttackStoryData for the attack story types, LootStoryData for the loot story types
    // (CovelStoryTypes), the plain StoryData for every other text.
    static std::shared_ptr<Covel::StoryData> CreateInstance(const std::string& type);
};

}  // namespace Tovu::Rewards
