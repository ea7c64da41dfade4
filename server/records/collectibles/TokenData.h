#pragma once

#include <string>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// One letter of the token word.
struct TokenData {
    std::string id;

    TOVU_JSON_RECORD(TokenData, (id))
};

}  // namespace Tovu::Collectibles
