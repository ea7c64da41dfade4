#pragma once

#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/data/CovelData.h"

namespace Tovu::Services::API::Response {

// The other player of a slot action, with the covel the action plays on.
struct Target {
    std::string uid;
    std::string profileImageUrl;
    std::string displayName;
    std::optional<User::CovelData> covel;
    bool isAttackProtected = false;

    TOVU_JSON_RECORD(Target, (uid), (profileImageUrl), (displayName), (covel), (isAttackProtected))
};

}  // namespace Tovu::Services::API::Response
