#include "slot/collectpopups/EconomyChangePopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slot/collectpopups/CollectPopupsTestSupport.h"

namespace Tovu::Rewards {
namespace {

using Testing::Item;
using Testing::Watch;

class EconomyChangePopupTest : public Testing::CollectPopupsTest {
protected:
    EconomyChangePopupTest() {
        rewards->claimable.push_back({"token-e", {Item("gold", 5000), Item("spins", 5)}, "economyChange"});
    }
    EconomyChangePopup* Open() {
        seen = Watch(service->CreateAndShowPopup<EconomyChangePopup>());
        h.Tick();
        return Top<EconomyChangePopup>();
    }
    Engine::Button* ClaimButton(const EconomyChangePopup& popup) const {
        for (Engine::Button* button : popup.GetComponentsInChildren<Engine::Button>()) {
            if (button->gameObject()->name() == CollectPopupNames::ClaimButton) {
                return button;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Testing::Seen> seen;
};

// The row shows the "economyChange" rewards; its button claims them once per press while the claim runs;
// the first granted reward flies from the popup to its counter, and the popup resolves once it has landed.
TEST_F(EconomyChangePopupTest, ItClaimsOnceAndResolvesWhenTheFirstRewardHasLanded) {
    EconomyChangePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Types(*popup->rewardsView), (std::vector<std::string>{"gold", "spins"}));
    Engine::Button* claim = ClaimButton(*popup);
    ASSERT_NE(claim, nullptr);
    PressBack();
    EXPECT_FALSE(seen->settled());

    Click(claim);
    Click(claim);
    EXPECT_EQ(rewards->claims, (std::vector<std::string>{"token-e"}));
    rewards->ResolveClaim(0, {Item("gold", 5000), Item("spins", 5)});
    ASSERT_EQ(rewards->itemAnimations.size(), 1u);
    EXPECT_EQ(rewards->itemAnimations[0].item->type, "gold");
    EXPECT_EQ(rewards->itemAnimations[0].source.Get(), popup->transform());
    EXPECT_FALSE(rewards->itemAnimations[0].showAndHideTarget);
    EXPECT_FALSE(seen->settled());
    rewards->itemAnimations[0].done.Resolve();
    EXPECT_TRUE(seen->resolved);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(unhandled.empty());
}

// A failed claim shows a short message and the close button; a press claims again, and after a failure the
// back key rejects the promise with it.
TEST_F(EconomyChangePopupTest, AFailedClaimCanBeRetriedOrClosed) {
    EconomyChangePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Engine::Button* claim = ClaimButton(*popup);
    Click(claim);
    rewards->FailClaim(0, "HTTP 500");
    EXPECT_EQ(popup->message->text(), popup->claimFailedText);
    EXPECT_TRUE(Shows(popup->CloseButton()));
    Click(claim);
    EXPECT_EQ(rewards->claims, (std::vector<std::string>{"token-e", "token-e"}));
    rewards->FailClaim(1, "HTTP 500");
    PressBack();
    ASSERT_NE(seen->failure, nullptr);
    EXPECT_EQ(Testing::WhatOf(seen->failure), "HTTP 500");
    EXPECT_TRUE(rewards->itemAnimations.empty());
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(unhandled.empty());
}

// A claim that grants nothing has nothing to fly: the popup resolves at once.
TEST_F(EconomyChangePopupTest, AClaimThatGrantsNothingResolvesAtOnce) {
    EconomyChangePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->Claim();
    rewards->ResolveClaim(0, {});
    EXPECT_TRUE(seen->resolved);
    EXPECT_TRUE(rewards->itemAnimations.empty());
}

}  // namespace
}  // namespace Tovu::Rewards
