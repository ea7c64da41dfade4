/*
 * Drives the after-party popup through its buttons: each brag click shares the user's current name
 * and leaves the popup open, ok resolves it, and a failed share lands in the unhandled report
 * without closing it.
 */
#include "flow/surfacing/AfterPartyPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/surfacing/SurfacingTestSupport.h"

namespace Tovu::Surfacing {
namespace {

using Testing::Watch;

class AfterPartyPopupTest : public Testing::SurfacingPopupsTest {};

TEST_F(AfterPartyPopupTest, TheAfterPartyBragSharesEachTimeAndStaysOpenUntilOk) {
    auto seen = Watch(service->CreateAndShowPopup<AfterPartyPopup>());
    auto* popup = Open<AfterPartyPopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->bragButton.Get());
    EXPECT_EQ(brag->afterParty, (std::vector<std::string>{"Mira"}));
    EXPECT_FALSE(seen->resolved);
    // The name changes between the clicks to show that it is read at each brag: the second entry
    // is the new name, the first stays as shared.
    user->displayName->value = "Mira K";
    Click(popup->bragButton.Get());
    EXPECT_EQ(brag->afterParty, (std::vector<std::string>{"Mira", "Mira K"}));
    EXPECT_FALSE(seen->resolved);
    EXPECT_EQ(Top<AfterPartyPopup>(), popup);
    Click(popup->okButton.Get());
    EXPECT_TRUE(seen->resolved);
    EXPECT_TRUE(unhandled.empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(AfterPartyPopupTest, AFailedBragReachesTheUnhandledReportAndLeavesThePopupOpen) {
    brag->fail = true;
    auto seen = Watch(service->CreateAndShowPopup<AfterPartyPopup>());
    auto* popup = Open<AfterPartyPopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->bragButton.Get());
    // HandleBrag ends the share with Done and no error handler, so the failure surfaces here once
    // and leaves the popup's own promise unsettled.
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled.front().find("share failed"), std::string::npos);
    EXPECT_FALSE(seen->resolved);
    EXPECT_EQ(Top<AfterPartyPopup>(), popup);
}

}  // namespace
}  // namespace Tovu::Surfacing
