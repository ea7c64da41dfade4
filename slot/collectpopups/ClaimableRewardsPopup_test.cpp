#include "slot/collectpopups/ClaimableRewardsPopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "slot/collectpopups/CollectPopupsTestSupport.h"

namespace Tovu::Rewards {
namespace {

using Testing::Item;
using Testing::Watch;

class ClaimableRewardsPopupTest : public Testing::CollectPopupsTest {
protected:
    ClaimableRewardsPopupTest() {
        rewards->claimable.push_back({"token-9", {Item("gold", 700)}, "dailyBonus"});
        rewards->claimable.push_back({"token-8", {Item("spins", 8), Item("gold", 300)}, "covelComplete"});
    }
    ClaimableRewardsPopup* Open(const std::string& text) {
        seen = Watch(service->CreateAndShowPopup<ClaimableRewardsPopup, std::string>(text));
        h.Tick();
        return Top<ClaimableRewardsPopup>();
    }

    std::shared_ptr<Testing::Seen> seen;
};

// The row shows the rewards of the source named by the text (the counters raised before it is built, so
// only gold); one press while the claim runs sends one claim, with the text as the token; a successful
// claim closes the popup, then runs the collect animation with the mask, and the popup resolves once it has
// finished.
TEST_F(ClaimableRewardsPopupTest, OnePressClaimsOnceAndItResolvesAfterTheCollectAnimation) {
    ClaimableRewardsPopup* popup = Open("covelComplete");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Types(*popup->rewardLayer), (std::vector<std::string>{"spins", "gold"}));
    EXPECT_EQ(rewards->highlightedRows, (std::vector<std::vector<std::string>>{{}}));
    EXPECT_FALSE(Shows(popup->CloseButton()));

    Click(popup->claimButton.Get());
    Click(popup->claimButton.Get());
    popup->Claim();
    EXPECT_EQ(rewards->claims, (std::vector<std::string>{"covelComplete"}));

    rewards->ResolveClaim(0, {Item("spins", 8), Item("gold", 300)});
    // The rewards fly once the popup has closed.
    EXPECT_TRUE(rewards->layerAnimations.empty());
    h.RunFor(0.5);
    EXPECT_EQ(popup->animator->GetCurrentStateName(0), "Base Layer.closed");
    ASSERT_EQ(rewards->layerAnimations.size(), 1u);
    EXPECT_EQ(rewards->layerAnimations[0].row.Get(), popup->rewardLayer.Get());
    EXPECT_TRUE(rewards->layerAnimations[0].useMask);
    EXPECT_FALSE(seen->settled());
    rewards->layerAnimations[0].done.Reject(std::make_exception_ptr(std::runtime_error("no top bar")));
    EXPECT_TRUE(seen->resolved);
    EXPECT_EQ(ErrorLinesContaining("collect animation"), 1);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_EQ(rewards->claims.size(), 1u);
    EXPECT_TRUE(unhandled.empty());
    EXPECT_TRUE(failures.empty());
}

// A failed claim shows a short message (never the failure's text) and the close button; the next press
// claims again. Before a failure the close request leaves the popup open; after one, the close button and
// the back key each reject the promise with that failure.
TEST_F(ClaimableRewardsPopupTest, AFailedClaimCanBeRetriedOrClosed) {
    const std::vector<std::pair<std::string, std::function<void(ClaimableRewardsPopup&)>>> ways = {
        {"close button", [this](ClaimableRewardsPopup& popup) { Click(popup.CloseButton()); }},
        {"back key", [this](ClaimableRewardsPopup&) { PressBack(); }},
    };
    for (const auto& [way, close] : ways) {
        rewards->claims.clear();
        rewards->claimPromises.clear();
        ClaimableRewardsPopup* popup = Open("dailyBonus");
        ASSERT_NE(popup, nullptr) << way;
        PressBack();
        EXPECT_FALSE(seen->settled()) << way;

        Click(popup->claimButton.Get());
        rewards->FailClaim(0, "HTTP 503 busy");
        EXPECT_EQ(popup->message->text(), popup->claimFailedText) << way;
        EXPECT_TRUE(Shows(popup->CloseButton())) << way;
        Click(popup->claimButton.Get());
        EXPECT_EQ(rewards->claims, (std::vector<std::string>{"dailyBonus", "dailyBonus"})) << way;
        EXPECT_FALSE(Shows(popup->CloseButton())) << way;
        rewards->FailClaim(1, "HTTP 503 busy");
        EXPECT_EQ(popup->message->text().find("HTTP"), std::string::npos);

        close(*popup);
        ASSERT_NE(seen->failure, nullptr) << way;
        EXPECT_EQ(Testing::WhatOf(seen->failure), "HTTP 503 busy") << way;
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << way;
    }
    EXPECT_EQ(ErrorLinesContaining("could not be claimed"), 4);
    EXPECT_TRUE(rewards->layerAnimations.empty());
    EXPECT_TRUE(unhandled.empty());
}

// Test mode: a press runs the collect animation with the mask and resolves at once, without the server.
TEST_F(ClaimableRewardsPopupTest, InTestModeAPressCollectsWithoutTheServer) {
    ClaimableRewardsPopup* popup = nullptr;
    {
        // The template's popup in test mode, made by hand under the holder.
        popup = service->CreatePopup<ClaimableRewardsPopup>(holder->transform());
        ASSERT_NE(popup, nullptr);
        popup->debugAnimation = true;
        seen = Watch(popup->ShowPopup("dailyBonus"));
    }
    EXPECT_TRUE(rewards->highlightedRows.empty());
    popup->Claim();
    EXPECT_TRUE(seen->resolved);
    ASSERT_EQ(rewards->layerAnimations.size(), 1u);
    EXPECT_TRUE(rewards->layerAnimations[0].useMask);
    EXPECT_TRUE(rewards->claims.empty());
}

}  // namespace
}  // namespace Tovu::Rewards
