#pragma once

// The state manager's fixture over the fake API client: a player block, the friends list and a fixture with
// every model wired and counting the notifications of gold, spins and the name. Shared by the state
// manager's tests, which are split by theme so that no file of them is slow and large to compile.

#include <cstdint>
#include <string>

#include "server/api/ApiTestSupport.h"
#include "server/records/covel/DailyIncome.h"
#include "server/records/store/StoreData.h"
#include "server/state/StateManager.h"
#include "server/state/StateTestSupport.h"

namespace Tovu::Services::StateManagerTesting {

using API::Testing::FakeApi;
using Testing::WiredState;

inline const std::string kUser =
    R"({"uid":"u1","displayName":"Ann","profileImageUrl":"http://img/a.png","inviteToken":"inv-1",
        "currencies":{"gold":{"balance":500},"spin":{"balance":20,"maxBalance":50}},
        "experience":{"amount":9},"shield":{"amount":1,"maxAmount":3},"betMaxStep":4,
        "covel":{"id":"2","buildingsState":[{"type":"tower","maxProgress":3}]},
        "attackPet":{"currentProgress":2,"maxProgress":5}})";
inline const std::string kFriends =
    R"([{"uid":"a","experience":10},{"uid":"b","experience":30},{"uid":"c","experience":20}])";

struct Fixture {
    FakeApi f;
    WiredState w{f.api};
    User::UserModel& user() { return *w.state->userModel; }
    StateManager& s() { return *w.state; }
    int goldNotes = 0;
    int spinNotes = 0;
    int nameNotes = 0;
    Fixture() {
        user().gold->value = 7;
        Store::StoreData store;
        store.Id = "s0";
        s().storeModel->value = store;
        user().dailyIncome->value = Covel::DailyIncome{};
        user().gold->Updated.Add([this](std::int64_t) { ++goldNotes; });
        user().spinConfig->Updated.Add([this](const auto&) { ++spinNotes; });
        user().displayName->Updated.Add([this](const auto&) { ++nameNotes; });
    }
};

inline std::string WithUser(const std::string& rest = "") {
    return "{\"userData\":" + kUser + (rest.empty() ? "" : "," + rest) + "}";
}

// The spin result every spin reply needs before the client accepts it.
inline const std::string kSpinResult = R"("spinResult":{"type":"none","reels":["gold","loot","spins"]})";

}  // namespace Tovu::Services::StateManagerTesting
