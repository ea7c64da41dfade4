#pragma once

#include <map>
#include <string>

#include "engine/data/Json.h"
#include "server/records/social/AssociatedGift.h"

namespace Tovu::Social {

// Gifts by type, each a map from a friend's uid to the gift.
struct GiftsContainer {
    std::map<std::string, AssociatedGift> spins;
    std::map<std::string, AssociatedGift> gold;

    TOVU_JSON_RECORD(GiftsContainer, (spins), (gold))
};

}  // namespace Tovu::Social
