#pragma once

#include "engine/data/Json.h"

namespace Tovu::Slot {

// The base of the request bodies of the spin, the attack and the build; it writes nothing itself.
struct BaseRequest {
    TOVU_JSON_RECORD(BaseRequest)
};

}  // namespace Tovu::Slot
