/*
 * Decides whether a login reply can start a game, leaving the player block's own checks to that
 * block.
 */
#include "server/messages/LoginResponse.h"

namespace Tovu::Services::API::Response {

std::string LoginResponse::ValidationError() const {
    // Tested first because reading through an empty optional is undefined behaviour.
    if (!userData) {
        return "a sign-in without the player block";
    }
    return userData->StartError();
}

}  // namespace Tovu::Services::API::Response
