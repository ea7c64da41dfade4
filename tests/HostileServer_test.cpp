// The game against a hostile server: replies that lack a member the game cannot do without, hold nulls or
// members of the wrong type, or are cut short. Each row is a path, the local server's fault on it and what
// the player sees: a sign-in the game cannot start from is a failed login (the error popup, then the login
// view again, whose next try gets through), never an empty game scene; a spin or claim reply the game cannot
// play is that request's failure (the error popup, then the refresh), never a half-stored reply. After the
// retry or the refresh the client's gold, spins and shields are the server's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "server/models/UserModel.h"
#include "server/shared/SharedAssets.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "tests/GameSessionTest.h"
#include "testserver/Server.h"

namespace Tovu::App {
namespace {

using json = nlohmann::json;

enum class When {
    SignIn,  // the first guest sign-in meets the fault
    Spin,    // in the game, the first spin after the welcome bonus meets it
    Claim,   // in the game, the welcome bonus's claim meets it
};

struct HostileCase {
    const char* name;
    When when;
    const char* fault;    // the body of "/_test/fault"
    const char* outcome;  // a forced spin outcome, or null
    const char* popup;    // the popup the player sees (for a claim: the collect popup telling the failure)
};

void PrintTo(const HostileCase& row, std::ostream* out) {
    *out << row.name;
}

class HostileServerTest : public GameSessionTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileServerTest, TheRequestFailsWithItsPopupAndTheRetryMatchesTheServer) {
    const HostileCase& row = GetParam();
    if (row.when == When::SignIn) {
        ArmFault(row.fault);
    }
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton"});
    const auto uid = [&] {
        const auto* user = start.platform->auth()->currentUser();
        return user != nullptr ? user->uid : std::string();
    };

    if (row.when == When::SignIn) {
        ASSERT_TRUE(start.RunUntil([&] { return Shows(row.popup); }, 30)) << "no " << row.popup;
        EXPECT_FALSE(start.InGame()) << "a sign-in the game cannot start from loaded the game";
        // The popup closes onto the login view, and the next try signs in.
        ScriptedPresses retry(start.h.engine(), {"CloseButton", "GuestButton", "GuestButton"}, nullptr);
        ASSERT_TRUE(start.RunUntil([&] { return start.InGame(); }, 30)) << "the retry did not reach the game";
        EXPECT_TRUE(retry.done());
    } else {
        ASSERT_TRUE(start.RunUntil([&] { return start.InGame(); }, 30));
        const auto bonus = [&] {
            return start.h.scenes().FindObjectOfType<Rewards::TapToCollectPopup>(false);
        };
        ASSERT_TRUE(start.RunUntil([&] { return bonus() != nullptr; }, 10)) << "no welcome bonus popup";
        if (row.when == When::Claim) {
            ArmFault(row.fault);
        }
        {
            ScriptedPresses collect(start.h.engine(), {"TapToCollectButton"}, nullptr);
            ASSERT_TRUE(start.RunUntil([&] { return collect.done(); }, 10));
        }
        if (row.when == When::Spin) {
            start.RunUntil([] { return false; }, 3);  // the bonus has landed and the slot is idle
            if (row.outcome != nullptr) {
                ASSERT_TRUE(Control(*server_, "/_test/spin", {{"outcomes", {row.outcome}}}).is_object());
            }
            ArmFault(row.fault);
            ScriptedPresses spin(start.h.engine(), {"SpinButton"}, nullptr);
            ASSERT_TRUE(start.RunUntil([&] { return spin.done(); }, 10));
        }
        if (row.when == When::Claim) {
            // A failed claim is told in the collect popup itself, whose close button then shows.
            const auto failureShown = [&] {
                const auto* popup = bonus();
                const Engine::Text* hint = popup != nullptr ? popup->hint.Get() : nullptr;
                return hint != nullptr && hint->text() == popup->claimFailedText;
            };
            ASSERT_TRUE(start.RunUntil(failureShown, 15))
                << "the collect popup did not tell the failed claim";
        } else {
            ASSERT_TRUE(start.RunUntil([&] { return Shows(row.popup); }, 15)) << "no " << row.popup;
        }
        EXPECT_TRUE(start.InGame());
        ScriptedPresses close(start.h.engine(), {"CloseButton"}, nullptr);
        ASSERT_TRUE(start.RunUntil([&] { return close.done(); }, 10));
    }
    // The refresh (or the second sign-in) brings the client to the server's values.
    int frame = 0;
    start.RunUntil([&] { return ++frame % 15 == 0 && ClientBalances() == ServerBalances(*server_, uid()); },
                   10);
    EXPECT_EQ(ClientBalances(), ServerBalances(*server_, uid()));
    EXPECT_FALSE(Shows(row.popup));
    EXPECT_TRUE(start.InGame());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileServerTest,
    ::testing::Values(
        HostileCase{"signInWithoutUserData", When::SignIn,
                    R"({"path": "/login/guest", "missingMember": "userData"})", nullptr, "ErrorPopup"},
        HostileCase{"signInWithNullsInUserData", When::SignIn,
                    R"({"path": "/login/guest", "status": 200, "body":
                        "{\"isNewUser\":true,\"userData\":{\"uid\":null,\"currencies\":null,\"shield\":null,\"covel\":null}}"})",
                    nullptr, "ErrorPopup"},
        HostileCase{
            "signInOfTheWrongTypes", When::SignIn,
            R"({"path": "/login/guest", "status": 200, "body": "{\"userData\":{\"uid\":7,\"currencies\":\"lots\"}}"})",
            nullptr, "ErrorPopup"},
        HostileCase{"signInCutShort", When::SignIn, R"({"path": "/login/guest", "malformed": true})", nullptr,
                    "ErrorPopup"},
        HostileCase{"spinWithoutItsResult", When::Spin, R"({"path": "/spin", "missingMember": "spinResult"})",
                    nullptr, "ErrorPopup"},
        HostileCase{"goldSpinWithoutItsReward", When::Spin,
                    R"({"path": "/spin", "missingMember": "claimedRewards"})", "gold", "ErrorPopup"},
        HostileCase{"attackSpinWithoutItsAction", When::Spin,
                    R"({"path": "/spin", "missingMember": "actionData"})", "attack", "ErrorPopup"},
        HostileCase{"spinCutShort", When::Spin, R"({"path": "/spin", "malformed": true})", nullptr,
                    "ErrorPopup"},
        HostileCase{"claimWithoutClaimedRewards", When::Claim,
                    R"({"path": "/rewards/claim", "missingMember": "claimedRewards"})", nullptr,
                    "TapToCollectPopup"},
        HostileCase{"claimNotJson", When::Claim,
                    R"({"path": "/rewards/claim", "status": 200, "body": "<html>busy</html>"})", nullptr,
                    "TapToCollectPopup"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::App
