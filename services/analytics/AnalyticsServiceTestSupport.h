#pragma once

// Test support for the analytics back ends: a signed-in player, events built from literal keys, and calls as
// the texts the golden lists compare. Header only, for test code.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "platform/analytics/AnalyticsCall.h"
#include "server/models/UserModel.h"

namespace Tovu::Analytics::Testing {

// A player "u-42", Ana Bell (display name "Ana B", ana@example.com), signed up at 2026-01-01T00:00:00Z, who
// has finished every covel.
inline std::shared_ptr<User::UserModel> MakePlayer() {
    auto player = std::make_shared<User::UserModel>();
    auto& state = player->userStateConfig->value;
    state.uid = "u-42";
    state.email = "ana@example.com";
    state.firsName = "Ana";
    state.lastName = "Bell";
    state.createDate = 1767225600000;
    player->displayName->value = "Ana B";
    player->hasFinishedAllCovels = true;
    return player;
}

inline Events::AnalyticEvent MakeEvent(const std::string& name,
                                       const std::vector<Events::AnalyticEvent::Entry>& data = {}) {
    Events::AnalyticEvent event(name);
    event.AddData(data);
    return event;
}

// Each call as {"service":...,"operation":...,"arguments":{...}}.
inline std::vector<std::string> Texts(const std::vector<Platform::AnalyticsCall>& calls) {
    std::vector<std::string> texts;
    for (const auto& call : calls) {
        texts.push_back(call.ToString());
    }
    return texts;
}

}  // namespace Tovu::Analytics::Testing
