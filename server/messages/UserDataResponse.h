#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/data/CovelData.h"
#include "server/data/Currencies.h"
#include "server/data/Experience.h"
#include "server/data/NextLootTargetData.h"
#include "server/data/PetProgressData.h"
#include "server/data/ShieldData.h"

namespace Tovu::Services::API::Response {

// The player block that most replies carry. Every block is optional: a reply that lacks one leaves the
// matching model as it was.
struct UserDataResponse {
    std::string uid;
    std::optional<std::string> email;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> profileImageUrl;
    std::optional<std::string> displayName;
    std::optional<Data::Currencies> currencies;
    std::optional<Data::Experience> experience;
    std::optional<Data::ShieldData> shield;
    std::optional<User::NextLootTargetData> nextLootTarget;
    std::optional<User::CovelData> covel;
    bool hasFinishedAllCovels = false;
    std::optional<Data::PetProgressData> attackerData;
    std::optional<Data::PetProgressData> looterData;
    std::optional<Data::PetProgressData> defenderData;
    std::int32_t betMaxStep = 0;
    std::string inviteToken;  // the player's own invite token
    std::int32_t sessionsCountLifetime = 0;
    std::int64_t createDate = 0;  // sign-up time, milliseconds since 1970-01-01 UTC
    std::int32_t purchasesCountLifetime = 0;

    TOVU_JSON_RECORD(UserDataResponse, (uid), (email), (firstName), (lastName), (profileImageUrl),
                     (displayName), (currencies), (experience), (shield), (nextLootTarget), (covel),
                     (hasFinishedAllCovels), (attackerData, "attackPet"), (looterData, "lootPet"),
                     (defenderData, "defensePet"), (betMaxStep), (inviteToken), (sessionsCountLifetime),
                     (createDate), (purchasesCountLifetime))

    // Why a game cannot be started from this block, or empty when it can: the player's uid, both balances
    // (gold and spins), the shields and a current covel with its buildings, which the top bar, the slot and
    // the covel's packs are built from. The sign-in replies are refused without them.
    std::string StartError() const;
};

}  // namespace Tovu::Services::API::Response
