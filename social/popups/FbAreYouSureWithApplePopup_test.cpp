/*
 * Covers the two ways the Apple prompt could answer wrongly: leaving by the back key, which must
 * give Guest, and two presses in a row, where the first must win.
 */
#include "social/popups/FbAreYouSureWithApplePopup.h"

#include <gtest/gtest.h>

#include <optional>

#include "social/popups/PopupsTestSupport.h"

namespace Tovu::Social {
namespace {

using Login::LoginMethod;
using Testing::Watch;

class FbAreYouSureWithApplePopupTest : public Testing::AreYouSurePopupsTest {};

TEST_F(FbAreYouSureWithApplePopupTest, TheBackKeyOnTheApplePromptAnswersGuest) {
    auto seen = ShowWithApple();
    ASSERT_NE(Open<FbAreYouSureWithApplePopup>(), nullptr);
    PressBack();
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Guest));
}

// A second click after the answer (a double tap) changes nothing and fails nothing.
TEST_F(FbAreYouSureWithApplePopupTest, ADoubleTapAnswersOnce) {
    auto seen = ShowWithApple();
    auto* popup = Open<FbAreYouSureWithApplePopup>();
    ASSERT_NE(popup, nullptr);
    // With no tick between the presses, the second arrives before a frame has passed; Apple must
    // not replace Facebook.
    popup->fbConnect->Press();
    popup->appleConnect->Press();
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Facebook));
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Social
