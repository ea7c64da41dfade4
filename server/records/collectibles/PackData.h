#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// The unopened packs of one kind. Replies carry the packs held as a map from pack type to PackData.
struct PackData {
    std::string type;  // one of PackType
    std::int32_t amount = 0;
    std::int32_t cardsInPack = 0;

    TOVU_JSON_RECORD(PackData, (type), (amount), (cardsInPack))
};

using PacksData = std::map<std::string, PackData>;

}  // namespace Tovu::Collectibles
