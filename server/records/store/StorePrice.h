#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Store {

// One price of a package.
struct StorePrice {
    std::int64_t quantity = 0;
    std::string type;  // the currency kind

    TOVU_JSON_RECORD(StorePrice, (quantity), (type))
};

}  // namespace Tovu::Store
