#pragma once

#include <optional>
#include <string>

#include "core/variables/IValidatable.h"
#include "engine/data/Json.h"
#include "server/data/BaseCovelData.h"

namespace Tovu::User {

// Another player as the next attack target.
struct TargetData : Core::IValidatable {
    std::optional<BaseCovelData> covel;
    std::string displayName;
    std::string profileImageUrl;

    TOVU_JSON_RECORD(TargetData, (covel), (displayName), (profileImageUrl))

    // A valid covel and both a name and a picture address.
    bool IsValid() const override {
        return covel.has_value() && covel->IsValid() && !profileImageUrl.empty() && !displayName.empty();
    }
};

}  // namespace Tovu::User
