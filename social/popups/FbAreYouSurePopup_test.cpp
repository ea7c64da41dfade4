#include "social/popups/FbAreYouSurePopup.h"

#include <gtest/gtest.h>

#include <optional>

#include "social/popups/PopupsTestSupport.h"

namespace Tovu::Social {
namespace {

using Login::LoginMethod;
using Testing::Watch;

class FbAreYouSurePopupTest : public Testing::AreYouSurePopupsTest {};

// The plain prompt has no way out but its two buttons: the back key leaves it open and unanswered.
TEST_F(FbAreYouSurePopupTest, ThePlainPromptIgnoresTheBackKey) {
    auto seen = ShowPlain();
    auto* popup = Open<FbAreYouSurePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CloseButton(), nullptr);
    PressBack();
    h.Tick();
    EXPECT_FALSE(seen->method.has_value());
    EXPECT_TRUE(service->IsOpen<FbAreYouSurePopup>());
    Click(popup->guestConnect.Get());
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Guest));
}

// The guest button reads "play" to a player not yet signed in to the server and "continue" to one who is.
TEST_F(FbAreYouSurePopupTest, TheGuestButtonLabelFollowsTheServerSignIn) {
    for (const bool signedIn : {false, true}) {
        api.auth->fail = !signedIn;
        users->isTovuLoggedIn = signedIn;
        auto seen = ShowPlain();
        auto* popup = Open<FbAreYouSurePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->playView->activeSelf(), !signedIn);
        EXPECT_EQ(popup->continueView->activeSelf(), signedIn);
        Click(popup->fbConnect.Get());
        h.Tick();
    }
    // Signed in to the sign-in service but not to the game server still reads "play".
    api.auth->fail = false;
    users->isTovuLoggedIn = false;
    ShowPlain();
    auto* popup = Open<FbAreYouSurePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->playView->activeSelf());
    EXPECT_FALSE(popup->continueView->activeSelf());
}

}  // namespace
}  // namespace Tovu::Social
