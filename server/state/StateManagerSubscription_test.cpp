/*
 * Checks when the state manager is attached to the API service's response events, first as a
 * component on a scene object and then as a plain object with no scene. Attachment is measured in
 * two ways: by the handler count of the events, and by whether a refresh reply changes gold and
 * notifies its listeners. EnabledState builds the scene case, and the table in the first test
 * pairs each way of ending the subscription with the way to start it again, if there is one.
 */
#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/api/ApiTestSupport.h"
#include "server/messages/RefreshPlayerResponse.h"

namespace Tovu::Services {
namespace {

using API::Testing::FakeApi;

// The state manager as a scene component: it hears the replies while enabled, and what ends that.

// How many handlers each response event the state manager hears holds, in the order it subscribes.
std::vector<std::size_t> ResponseHandlerCounts(API::ApiService& api) {
    // The order and length of this list are what the tests compare with, as vectors of 21 equal
    // counts. An event added here needs that 21 raised in both tests.
    return {api.LoginResponseEvent.Count(),
            api.SpinResponseEvent.Count(),
            api.BuildResponseEvent.Count(),
            api.AttackResponseEvent.Count(),
            api.LootResponseEvent.Count(),
            api.AttackChangeResponseEvent.Count(),
            api.MapCollectResponseEvent.Count(),
            api.RefreshPlayerResponseEvent.Count(),
            api.GetPlayerResponseEvent.Count(),
            api.LinkWithFacebookResponseEvent.Count(),
            api.OnBuyResponseEvent.Count(),
            api.BuyCardPackResponseEvent.Count(),
            api.PackUnpackResponseEvent.Count(),
            api.SellCardResponseEvent.Count(),
            api.ClaimRewardsResponseEvent.Count(),
            api.CollectGiftsResponseEvent.Count(),
            api.SendGiftsResponseEvent.Count(),
            api.CollectDailyGiftsResponseEvent.Count(),
            api.ReferentCollectResponseEvent.Count(),
            api.CampaignBonusClaimEvent.Count(),
            api.EditUserProfileResponseEvent.Count()};
}

// A player refresh notifies gold once each time the state manager hears it.
struct EnabledState {
    // Declared first because the game object below is created in its scene; members are
    // initialised in order of declaration and destroyed in reverse.
    Engine::EngineHarness h;
    FakeApi f;
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    // A plain pointer, as is state: after the "destroyed" case neither may be used again.
    Engine::GameObject* object = Engine::GameObject::Create("StateManager", h.scene());
    StateManager* state = nullptr;
    int goldNotes = 0;

    EnabledState() {
        user->gold->Updated.Add([this](std::int64_t) { ++goldNotes; });
        // Switched off while the component is added and wired. On an active object the manager
        // would be enabled before it had an API service, and subscribing without one does nothing.
        object->SetActive(false);
        state = object->AddComponent<StateManager>();
        state->apiService = f.api;
        state->userModel = user;
        object->SetActive(true);
    }
    // The notifications of one refresh that sets gold to `gold`.
    int Refresh(std::int64_t gold) {
        // Returns the difference, not the running total, so callers can compare with 1 or 0
        // whatever came before. The reply is given even when nobody listens, which is how the
        // tests show that it is ignored.
        const int before = goldNotes;
        f.api->RefreshPlayer();
        f.Reply(
            "/user/refresh", 200,
            R"({"userData":{"uid":"u1","currencies":{"gold":{"balance":)" + std::to_string(gold) + "}}}}");
        return goldNotes - before;
    }
};

TEST(StateManagerTest, HearsEachReplyOnceWhileEnabledAndNothingOnceDisabledDeactivatedOrDestroyed) {
    const std::vector<std::size_t> once(21, 1);
    const std::vector<std::size_t> none(21, 0);
    struct Case {
        const char* name;
        std::function<void(EnabledState&)> end;
        std::function<void(EnabledState&)> restart;  // null: it cannot hear again
    };
    const Case cases[] = {
        {"disabled", [](auto& x) { x.state->set_enabled(false); },
         [](auto& x) { x.state->set_enabled(true); }},
        {"deactivated", [](auto& x) { x.object->SetActive(false); },
         [](auto& x) { x.object->SetActive(true); }},
        {"destroyed", [](auto& x) { Engine::DestroyImmediate(x.object); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnabledState x;
        EXPECT_EQ(ResponseHandlerCounts(*x.f.api), once);
        x.state->Subscribe();  // already subscribed: nothing more
        EXPECT_EQ(ResponseHandlerCounts(*x.f.api), once);
        EXPECT_EQ(x.Refresh(500), 1);

        c.end(x);
        EXPECT_EQ(ResponseHandlerCounts(*x.f.api), none);
        // The reply carries 600, but gold must stay at the 500 of the earlier refresh and its
        // listener must hear nothing.
        EXPECT_EQ(x.Refresh(600), 0);
        EXPECT_EQ(x.user->gold->value, 500);
        if (!c.restart) {
            continue;
        }
        // Two rounds show that stopping and starting again does not pile up handlers. Gold is set
        // to 701 and then 702, so a value left from the round before cannot pass.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            c.restart(x);
            EXPECT_EQ(ResponseHandlerCounts(*x.f.api), once);
            EXPECT_EQ(x.Refresh(700 + round), 1);
            EXPECT_EQ(x.user->gold->value, 700 + round);
            c.end(x);
            EXPECT_EQ(ResponseHandlerCounts(*x.f.api), none);
        }
    }
}

TEST(StateManagerTest, WithoutAnApiServiceItSubscribesToNothingAndUnsubscribingIsHarmless) {
    StateManager state;
    // With no API service this must not leave the manager marked as subscribed, or the Subscribe
    // after the service is set would be taken for a repeat and skipped.
    state.Subscribe();
    state.Unsubscribe();
    state.Unsubscribe();
    FakeApi f;
    state.apiService = f.api;
    state.Subscribe();
    EXPECT_EQ(ResponseHandlerCounts(*f.api), std::vector<std::size_t>(21, 1));
    state.Unsubscribe();
    EXPECT_EQ(ResponseHandlerCounts(*f.api), std::vector<std::size_t>(21, 0));
}

}  // namespace
}  // namespace Tovu::Services
