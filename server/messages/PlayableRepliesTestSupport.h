#pragma once

// Test helpers of the replies the API client refuses when a member the game cannot do without is missing:
// the smallest replies it accepts, for the tests that fake the server.

#include <string>

namespace Tovu::Services::API::Testing {

// The smallest player block a game starts from: a uid, both balances, the shields and a current covel with
// one building.
inline constexpr const char* kPlayableUserData =
    R"({"uid":"u1","currencies":{"gold":{"balance":1000},"spin":{"balance":10,"maxBalance":50}},)"
    R"("shield":{"amount":0,"maxAmount":3},)"
    R"("covel":{"id":"1","buildingsState":[{"type":"house","progress":0,"maxProgress":4}]}})";

// The smallest sign-in reply the game starts from.
inline std::string PlayableLoginReply(bool isNewUser = false) {
    return std::string(R"({"isNewUser":)") + (isNewUser ? "true" : "false") + R"(,"userData":)" +
           kPlayableUserData + "}";
}

// The smallest build reply the game shows.
inline std::string PlayableBuildReply() {
    return R"({"newBuildingState":{"type":"house","progress":1,"maxProgress":4},"userData":)" +
           std::string(kPlayableUserData) + "}";
}

}  // namespace Tovu::Services::API::Testing
