/*
 * Checks a player block part by part and returns the first lack it finds, so one message may hide
 * others.
 */
#include "server/messages/UserDataResponse.h"

namespace Tovu::Services::API::Response {

std::string UserDataResponse::StartError() const {
    if (uid.empty()) {
        return "a player block without the player's uid";
    }
    // A missing currencies block returns here, which lets the spin check below read it directly.
    if (!currencies || !currencies->gold) {
        return "a player block without the gold balance";
    }
    if (!currencies->spin) {
        return "a player block without the spin balance";
    }
    if (!shield) {
        return "a player block without the shields";
    }
    if (!covel || !covel->IsValid()) {
        return "a player block without a current covel and its buildings";
    }
    return {};
}

}  // namespace Tovu::Services::API::Response
