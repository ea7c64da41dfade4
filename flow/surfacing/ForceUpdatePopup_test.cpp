/*
 * Checks that the update popup stays on top with its promise unsettled through back presses,
 * repeated clicks on the update button and passing frames. A usable address is opened once per
 * click, an unusable one not at all.
 */
#include "flow/surfacing/ForceUpdatePopup.h"

#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "flow/surfacing/SurfacingTestSupport.h"

namespace Tovu::Surfacing {
namespace {

using Scripts::ForceUpdatePopup;
using Testing::Watch;

class ForceUpdatePopupTest : public Testing::SurfacingPopupsTest {};

TEST_F(ForceUpdatePopupTest, TheForceUpdatePopupIgnoresTheBackKeyAndItsButtonOpensTheAddressEachTime) {
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "https://store.example/tovu";
    auto seen = Watch(service->CreateAndShowPopup<ForceUpdatePopup>());
    auto* popup = Open<ForceUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CloseButton(), nullptr) << "the player cannot close it";
    // Both outcomes are checked after each press, because a rejection would settle the promise
    // just as a resolve would.
    for (int i = 0; i < 3; ++i) {
        PressBack();
        EXPECT_FALSE(seen->resolved);
        EXPECT_EQ(seen->failure, nullptr);
        EXPECT_EQ(Top<ForceUpdatePopup>(), popup);
    }
    Click(popup->updateButton.Get());
    EXPECT_EQ(Engine::Application::openedUrlCount(), 1);
    EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://store.example/tovu");
    Click(popup->updateButton.Get());
    EXPECT_EQ(Engine::Application::openedUrlCount(), 2);
    // A close could take effect some frames after the click, so the popup is watched for 30 ticks;
    // ASSERT stops at the first frame that breaks the rule.
    for (int i = 0; i < 30; ++i) {
        h.Tick();
        ASSERT_FALSE(seen->resolved);
        ASSERT_EQ(Top<ForceUpdatePopup>(), popup);
    }
    EXPECT_TRUE(failures.empty());
}

// The address is handed to the platform as configured; the platform opens only web and mail addresses, so
// a missing, empty or foreign value opens nothing and the popup stays as it was.
TEST_F(ForceUpdatePopupTest, AnUnusableUpdateAddressOpensNothingAndLeavesThePopupOpen) {
    auto seen = Watch(service->CreateAndShowPopup<ForceUpdatePopup>());
    auto* popup = Open<ForceUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    // The three clicks meet three values in turn: no key at all, an empty string and a file
    // address. The single count at the end covers them all.
    Click(popup->updateButton.Get());
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "";
    Click(popup->updateButton.Get());
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "file:///etc/passwd";
    Click(popup->updateButton.Get());
    EXPECT_EQ(Engine::Application::openedUrlCount(), 0);
    EXPECT_FALSE(seen->resolved);
    EXPECT_EQ(Top<ForceUpdatePopup>(), popup);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Surfacing
