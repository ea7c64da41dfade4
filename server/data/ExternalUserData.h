#pragma once

#include <cstdint>
#include <string>

#include "core/lists/IIdentifiable.h"
#include "engine/data/Json.h"

namespace Tovu::User {

// Another player: a friend, a leaderboard entry, a revenge candidate.
struct ExternalUserData : Core::IIdentifiable {
    std::string uid;
    std::string profileImageUrl;
    std::string displayName;
    std::int32_t experience = 0;

    TOVU_JSON_RECORD(ExternalUserData, (uid), (profileImageUrl), (displayName), (experience))

    std::string Id() const override { return uid; }
};

}  // namespace Tovu::User
