#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Request {

// The body of "/referrer/link": the invite token of the player who referred this one (never logged).
struct ReferrerLinkRequest {
    std::string referrerInviteToken;

    ReferrerLinkRequest() = default;
    explicit ReferrerLinkRequest(std::string token) : referrerInviteToken(std::move(token)) {}

    TOVU_JSON_RECORD(ReferrerLinkRequest, (referrerInviteToken))
};

}  // namespace Tovu::Services::API::Request
