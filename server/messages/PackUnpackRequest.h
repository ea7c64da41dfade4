#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// The body of "/collectibles/pack/unpack": the kind of pack to open.
struct PackUnpackRequest {
    std::string packType;

    PackUnpackRequest() = default;
    explicit PackUnpackRequest(std::string type) : packType(std::move(type)) {}

    TOVU_JSON_RECORD(PackUnpackRequest, (packType))
};

}  // namespace Tovu::Collectibles
