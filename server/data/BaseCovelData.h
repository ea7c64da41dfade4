#pragma once

#include <string>

#include "core/variables/IValidatable.h"
#include "engine/data/Json.h"

namespace Tovu::User {

// A covel named by its id (the target records carry only this much of a covel).
struct BaseCovelData : Core::IValidatable {
    std::string id;

    TOVU_JSON_RECORD(BaseCovelData, (id))

    bool IsValid() const override { return !id.empty(); }
};

}  // namespace Tovu::User
