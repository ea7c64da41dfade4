#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Request {

// Facebook profile facts; no operation sends it.
struct FacebookLoginRequestData {
    std::optional<std::vector<std::string>> friendsIds;
    std::string firstName;

    TOVU_JSON_RECORD(FacebookLoginRequestData, (friendsIds), (firstName))
};

}  // namespace Tovu::Services::API::Request
