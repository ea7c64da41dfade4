#pragma once

#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/data/Currencies.h"
#include "server/data/Experience.h"

namespace Tovu {

// A player update; no reply carries it.
struct UserUpdateResponse {
    std::string uid;
    std::optional<Data::Currencies> currencies;
    std::optional<Data::Experience> experience;

    TOVU_JSON_RECORD(UserUpdateResponse, (uid), (currencies), (experience))
};

}  // namespace Tovu
