#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Store {

// A banner on one item of a store section.
struct StoreBannerData {
    std::int32_t Index = 0;  // position of the item in its section
    std::string Type;        // one of BannerType

    TOVU_JSON_RECORD(StoreBannerData, (Index, "index"), (Type, "type"))
};

}  // namespace Tovu::Store
