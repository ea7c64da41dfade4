#pragma once

#include "engine/data/Json.h"

namespace Tovu::Data {

// The build screen's entry data; it carries nothing.
struct BuildData {
    TOVU_JSON_RECORD(BuildData)
};

}  // namespace Tovu::Data
