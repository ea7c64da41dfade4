#include "slot/collectpopups/TapToCollectPopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "engine/base/Exception.h"
#include "engine/data/TemplateRegistry.h"
#include "slot/collectpopups/CollectPopupsTestSupport.h"
#include "slot/rewardviews/TextRewardView.h"

namespace Tovu::Rewards {
namespace {

using Testing::Item;
using Testing::Watch;

class TapToCollectPopupTest : public Testing::CollectPopupsTest {
protected:
    // Opens the popup and lets it wake and open.
    TapToCollectPopup* Open(const TapToCollectData& data) {
        seen = Watch(ShowTapToCollect(data));
        h.Tick();
        return Top<TapToCollectPopup>();
    }

    std::shared_ptr<Testing::Seen> seen;
};

// The texts, the ribbon, the confetti with its sound and the rewards of the data; with less data, the
// popup's own title and no subtitle, ribbon, confetti or sound.
TEST_F(TapToCollectPopupTest, ItShowsWhatItsDataSays) {
    struct Case {
        std::string name;
        TapToCollectData data;
        std::string title;
        bool subtitle;
        bool ribbon;
        bool confetti;
    };
    TapToCollectData full;
    full.title = "Connected";
    full.subtitle = "Enjoy Your Rewards!";
    full.ribbonSubtitle = "Covel 3";
    full.rewardItems = {Item("gold", 2500), Item("spins", 10)};
    TapToCollectData plain;
    plain.showConfetti = false;
    plain.rewardItems = {Item("gold", 2500), Item("spins", 10)};
    const std::vector<Case> cases = {
        {"full", full, "Connected", true, true, true},
        {"plain", plain, "Congratulations!", false, false, false},
    };
    for (const Case& c : cases) {
        sound->played.clear();
        TapToCollectPopup* popup = Open(c.data);
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_FALSE(seen->settled()) << c.name;
        EXPECT_EQ(popup->title->text(), c.title) << c.name;
        EXPECT_EQ(popup->titleBack->text(), c.title) << c.name;
        EXPECT_EQ(Shows(popup->subtitle.Get()), c.subtitle) << c.name;
        if (c.subtitle) {
            EXPECT_EQ(popup->subtitle->text(), "Enjoy Your Rewards!");
        }
        Engine::Transform* ribbonRoot = popup->subtitleRibbonRoot.Get();
        ASSERT_NE(ribbonRoot, nullptr);
        EXPECT_EQ(ribbonRoot->childCount(), c.ribbon ? 1 : 0) << c.name;
        if (c.ribbon && ribbonRoot->childCount() == 1) {
            EXPECT_EQ(ribbonRoot->GetChild(0)->gameObject()->GetComponentInChildren<Engine::Text>()->text(),
                      "Covel 3");
        }
        ASSERT_EQ(popup->confetti.size(), 4u);
        for (const auto& effect : popup->confetti) {
            EXPECT_EQ(effect->activeInHierarchy(), c.confetti) << c.name;
        }
        EXPECT_EQ(sound->played,
                  c.confetti ? std::vector<std::string>{"reward_layer_confetti"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(Types(*popup->rewardsLayer), (std::vector<std::string>{"gold", "spins"})) << c.name;
        auto* gold = dynamic_cast<UI::TextRewardView*>(popup->rewardsLayer->rewardViews[0].Get());
        ASSERT_NE(gold, nullptr);
        EXPECT_EQ(gold->ActiveText()->text(), "2.5K");
        EXPECT_TRUE(Shows(popup->hint.Get()));
        EXPECT_EQ(popup->hint->text(), "TAP TO COLLECT");
        // No way out but collecting.
        EXPECT_FALSE(Shows(popup->CloseButton()));
        Tap(*popup);
        rewards->layerAnimations.back().done.Resolve();
        EXPECT_TRUE(seen->resolved) << c.name;
        h.Tick();
    }
    EXPECT_TRUE(rewards->claims.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(unhandled.empty());
}

// Two quick taps send one claim; the popup closes, runs the collect animation of its row with the mask, and
// resolves once that has finished. The service tint stays hidden throughout.
TEST_F(TapToCollectPopupTest, TwoQuickTapsSendOneClaimAndItResolvesAfterTheCollectAnimation) {
    OfferWelcomeBonus();
    TapToCollectPopup* popup = Open(WelcomeBonus());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(popup->title->text(), "Congratulations!");
    EXPECT_EQ(popup->subtitle->text(), "Tutorial Completed!");
    EXPECT_EQ(Types(*popup->rewardsLayer), (std::vector<std::string>{"gold", "spins"}));
    EXPECT_TRUE(rewards->highlightedRows.empty());

    Tap(*popup);
    Tap(*popup);
    popup->Tap();
    ASSERT_EQ(rewards->claims, (std::vector<std::string>{"token-1"}));
    EXPECT_TRUE(rewards->layerAnimations.empty());
    EXPECT_TRUE(popup->collecting);

    rewards->ResolveClaim(0, {Item("gold", 25000), Item("spins", 25)});
    ASSERT_EQ(rewards->layerAnimations.size(), 1u);
    EXPECT_EQ(rewards->layerAnimations[0].row.Get(), popup->rewardsLayer.Get());
    EXPECT_TRUE(rewards->layerAnimations[0].useMask);
    EXPECT_FALSE(popup->tint->activeSelf());
    // The popup closes while the rewards fly; it settles only once they have landed.
    h.RunFor(1);
    EXPECT_EQ(popup->animator->GetCurrentStateName(0), "Base Layer.closed");
    Tap(*popup);
    EXPECT_EQ(rewards->claims.size(), 1u);
    EXPECT_FALSE(seen->settled());
    rewards->layerAnimations[0].done.Resolve();
    EXPECT_TRUE(seen->resolved);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(unhandled.empty());
}

// A failed claim is logged and shown in place of the hint (no failure text reaches the player); the next
// tap claims again and puts the hint back, and a claim that then succeeds collects.
TEST_F(TapToCollectPopupTest, AFailedClaimFollowedByATapSendsTheClaimAgain) {
    OfferWelcomeBonus();
    TapToCollectPopup* popup = Open(WelcomeBonus());
    ASSERT_NE(popup, nullptr);
    Tap(*popup);
    rewards->FailClaim(0, "HTTP 500 internal");
    EXPECT_FALSE(popup->collecting);
    EXPECT_EQ(ErrorLinesContaining("could not be claimed"), 1);
    EXPECT_EQ(popup->hint->text(), popup->claimFailedText);
    EXPECT_EQ(popup->hint->text().find("HTTP"), std::string::npos);
    EXPECT_TRUE(Shows(popup->CloseButton()));
    EXPECT_TRUE(rewards->layerAnimations.empty());
    EXPECT_FALSE(seen->settled());

    Tap(*popup);
    EXPECT_EQ(rewards->claims, (std::vector<std::string>{"token-1", "token-1"}));
    EXPECT_EQ(popup->hint->text(), "TAP TO COLLECT");
    EXPECT_FALSE(Shows(popup->CloseButton()));
    // While the second claim runs, the way out is closed again.
    PressBack();
    EXPECT_FALSE(seen->settled());

    rewards->ResolveClaim(1);
    ASSERT_EQ(rewards->layerAnimations.size(), 1u);
    rewards->layerAnimations[0].done.Resolve();
    EXPECT_TRUE(seen->resolved);
    EXPECT_TRUE(unhandled.empty());
}

// Before a claim has failed the close request leaves the popup open; after one, the close button and the
// back key each reject the popup's promise with that failure, and the popup leaves.
TEST_F(TapToCollectPopupTest, AfterAFailedClaimTheCloseRequestRejectsWithTheFailure) {
    const std::vector<std::pair<std::string, std::function<void(TapToCollectPopup&)>>> ways = {
        {"close button", [this](TapToCollectPopup& popup) { Click(popup.CloseButton()); }},
        {"back key", [this](TapToCollectPopup&) { PressBack(); }},
    };
    OfferWelcomeBonus();
    for (const auto& [way, close] : ways) {
        TapToCollectPopup* popup = Open(WelcomeBonus());
        ASSERT_NE(popup, nullptr) << way;
        PressBack();
        popup->CloseButtonClicked();
        EXPECT_FALSE(seen->settled()) << way;

        Tap(*popup);
        const std::size_t last = rewards->claims.size() - 1;
        rewards->FailClaim(last, "no connection");
        close(*popup);
        ASSERT_NE(seen->failure, nullptr) << way;
        EXPECT_EQ(Testing::WhatOf(seen->failure), "no connection") << way;
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << way;
    }
    EXPECT_TRUE(rewards->layerAnimations.empty());
    EXPECT_TRUE(unhandled.empty());
}

// Rewards that are granted already (a campaign bonus: items, no source), the test mode, and a collect without
// the mask: a tap sends no claim, closes the popup and runs the collect animation, with the mask as the data
// says.
TEST_F(TapToCollectPopupTest, GrantedRewardsAreCollectedWithoutAClaim) {
    struct Case {
        std::string name;
        TapToCollectData data;
        bool mask;
    };
    TapToCollectData campaign;
    campaign.title = "Campaign bonus";
    campaign.showConfetti = false;
    campaign.rewardItems = {Item("gold", 1000)};
    TapToCollectData noMask = campaign;
    noMask.withCollectMask = false;
    TapToCollectData test;
    test.debug = true;
    test.claimableSource = "welcomeBonus";
    OfferWelcomeBonus();
    const std::vector<Case> cases = {
        {"campaign", campaign, true},
        {"without mask", noMask, false},
        {"test mode", test, true},
    };
    for (const Case& c : cases) {
        TapToCollectPopup* popup = Open(c.data);
        ASSERT_NE(popup, nullptr) << c.name;
        rewards->layerAnimations.clear();
        Tap(*popup);
        ASSERT_EQ(rewards->layerAnimations.size(), 1u) << c.name;
        EXPECT_EQ(rewards->layerAnimations[0].useMask, c.mask) << c.name;
        EXPECT_FALSE(seen->settled()) << c.name;
        rewards->layerAnimations[0].done.Resolve();
        EXPECT_TRUE(seen->resolved) << c.name;
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << c.name;
    }
    EXPECT_TRUE(rewards->claims.empty());
    EXPECT_TRUE(unhandled.empty());
}

// Welcome-bonus data whose source has no claimable entry (or an empty one): rejected at once, nothing shown,
// the popup removed.
TEST_F(TapToCollectPopupTest, WithoutRewardsToShowItIsRejectedAtOnce) {
    for (const bool emptyEntry : {false, true}) {
        rewards->claimable.clear();
        if (emptyEntry) {
            rewards->claimable.push_back({"token-1", {}, "welcomeBonus"});
        }
        auto rejected = Watch(ShowTapToCollect(WelcomeBonus()));
        ASSERT_NE(rejected->failure, nullptr) << emptyEntry;
        EXPECT_TRUE(Engine::IsException<Core::Error::TovuException>(rejected->failure));
        EXPECT_EQ(Testing::WhatOf(rejected->failure),
                  "Error in claim popup, no rewardItems received from claim token");
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups());
    }
    EXPECT_TRUE(rewards->claims.empty());
    EXPECT_TRUE(rewards->layerAnimations.empty());
}

// With both `from` and source views, the row's views fly in from `from`: they start there, and the source
// views are left where they are (a fly-in from a source view would use it up).
TEST_F(TapToCollectPopupTest, FromTakesPrecedenceOverSourceViews) {
    UI::GenericRewardsView* other = nullptr;
    Engine::RectTransform* from = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        other = UI::CreateRewardsRow("OtherRow", canvas->transform(), Engine::Vec2(400, 180));
        other->gameObject()->rectTransform()->set_anchoredPosition(Engine::Vec2(0, -380));
        from = Engine::UiFactory::CreateRect("From", canvas->transform(), Engine::Vec2(40, 40),
                                             Engine::Vec2(-200, 400));
    }
    h.Tick();
    other->Set({Item("gold", 10)});
    h.RunFor(0.5);
    ASSERT_EQ(other->rewardViews.size(), 1u);

    TapToCollectData data;
    data.rewardItems = {Item("gold", 500)};
    data.from = from;
    data.sourceRewardView = {other->rewardViews[0]};
    seen = Watch(ShowTapToCollect(data));
    auto* popup = Top<TapToCollectPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rewardsLayer->rewardViews.size(), 1u);
    const Engine::Vec3 start = popup->rewardsLayer->rewardViews[0]->transform()->position();
    EXPECT_LT((start - from->position()).Magnitude(), 1.f);
    h.RunFor(1.5);
    EXPECT_TRUE(other->rewardViews[0].IsAlive());
    EXPECT_TRUE(popup->rewardsLayer->rewardViews[0]->Visible());
    EXPECT_TRUE(failures.empty());
}

// Collect targets shown: the row's counters are raised once the row is built, in the test mode too (where
// the row here has no test rewards, so it is empty); otherwise never.
TEST_F(TapToCollectPopupTest, ShownCollectTargetsRaiseTheRowsCounters) {
    TapToCollectData data;
    data.rewardItems = {Item("gold", 500), Item("spins", 5)};
    Open(data);
    EXPECT_TRUE(rewards->highlightedRows.empty());
    data.showCollectTargets = true;
    Open(data);
    EXPECT_EQ(rewards->highlightedRows, (std::vector<std::vector<std::string>>{{"gold", "spins"}}));
    TapToCollectData test;
    test.debug = true;
    test.showCollectTargets = true;
    Open(test);
    EXPECT_EQ(rewards->highlightedRows, (std::vector<std::vector<std::string>>{{"gold", "spins"}, {}}));
    EXPECT_TRUE(rewards->claims.empty());
}

// A collect animation that fails is logged; the popup still resolves.
TEST_F(TapToCollectPopupTest, AFailedCollectAnimationIsLoggedAndItStillResolves) {
    TapToCollectData data;
    data.rewardItems = {Item("gold", 500)};
    TapToCollectPopup* popup = Open(data);
    ASSERT_NE(popup, nullptr);
    Tap(*popup);
    ASSERT_EQ(rewards->layerAnimations.size(), 1u);
    rewards->layerAnimations[0].done.Reject(std::make_exception_ptr(std::runtime_error("no top bar")));
    EXPECT_TRUE(seen->resolved);
    EXPECT_EQ(ErrorLinesContaining("collect animation"), 1);
    EXPECT_TRUE(unhandled.empty());
}

}  // namespace
}  // namespace Tovu::Rewards
