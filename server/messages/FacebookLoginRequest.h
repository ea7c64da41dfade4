#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"
#include "server/messages/LoginRequest.h"

namespace Tovu::Services::API::Request {

// The body of "/login/facebook" and "/login/link/facebook": the Facebook access token, a secret that is
// written only into this body and never to a log.
class FacebookLoginRequest : public LoginRequest {
public:
    FacebookLoginRequest() = default;
    explicit FacebookLoginRequest(std::string token) : accessToken_(std::move(token)) {}

    const std::string& AccessToken() const { return accessToken_; }

    TOVU_JSON_RECORD_DERIVED(FacebookLoginRequest, LoginRequest, (accessToken_, "accessToken"))

private:
    std::string accessToken_;
};

}  // namespace Tovu::Services::API::Request
