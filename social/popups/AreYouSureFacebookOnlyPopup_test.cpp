/*
 * Opens the Facebook-only prompt through the popup service, answers it by close button, connect
 * button or back press, and checks the method that the watched promise delivers. The reward lookup
 * is also tested on its own with empty, null and unrelated entries.
 */
#include "social/popups/AreYouSureFacebookOnlyPopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "social/popups/PopupsTestSupport.h"

namespace Tovu::Social {
namespace {

using Login::LoginMethod;
using Testing::Watch;

class AreYouSureFacebookOnlyPopupTest : public Testing::AreYouSurePopupsTest {};

std::shared_ptr<Rewards::RewardItem> Reward(const std::string& type, std::int64_t base) {
    auto r = std::make_shared<Rewards::RewardItem>();
    r->type = type;
    r->baseQuantity = base;
    // Differs from the base quantity on purpose: reading the wrong field would show "+75" for 25
    // spins.
    r->quantity = base * 3;
    return r;
}

TEST_F(AreYouSureFacebookOnlyPopupTest,
       TheFacebookOnlyPromptShowsTheConnectSpinsAndKeepsTheGivenMethodOnClose) {
    // The gold entry must be passed over and the second spins entry ignored, giving "+25" and
    // neither "+99" nor "+124".
    rewards->value = {Reward("gold", 5000), Reward("spins", 25), Reward("spins", 99)};
    auto seen = Watch(service->CreateAndShowPopup<AreYouSureFacebookOnlyPopup, LoginMethod, LoginMethod>(
        LoginMethod::Apple));
    auto* popup = Open<AreYouSureFacebookOnlyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->previousMethod, LoginMethod::Apple);
    EXPECT_EQ(popup->rewardText->text(), "+25");
    Click(popup->CloseButton());
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Apple));
    // One frame passes after the close before the same popup type is opened again.
    h.Tick();

    // Starting from Guest, an answer of Facebook can only come from the button and not from the
    // stored method.
    seen = Watch(service->CreateAndShowPopup<AreYouSureFacebookOnlyPopup, LoginMethod, LoginMethod>(
        LoginMethod::Guest));
    popup = Open<AreYouSureFacebookOnlyPopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->fbConnect.Get());
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Facebook));
    EXPECT_TRUE(failures.empty());
}

TEST_F(AreYouSureFacebookOnlyPopupTest, SpinsRewardsIsZeroWithoutASpinsReward) {
    EXPECT_EQ(AreYouSureFacebookOnlyPopup::SpinsRewards({}), 0);
    // The null entry comes first, so the search has to step over it and go on.
    EXPECT_EQ(AreYouSureFacebookOnlyPopup::SpinsRewards({nullptr, Reward("gold", 7)}), 0);
    EXPECT_EQ(AreYouSureFacebookOnlyPopup::SpinsRewards({nullptr, Reward("spins", 7)}), 7);

    // Without a model the prompt shows "+0" rather than failing.
    RegisterAreYouSurePopupTemplates(nullptr);
    // Created after the templates were registered again, so this popup is built without a reward
    // model.
    auto seen = Watch(service->CreateAndShowPopup<AreYouSureFacebookOnlyPopup, LoginMethod, LoginMethod>(
        LoginMethod::Guest));
    auto* popup = Open<AreYouSureFacebookOnlyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardText->text(), "+0");
    // The back press takes the same route as a close and returns the method that was given.
    PressBack();
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Guest));
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Social
