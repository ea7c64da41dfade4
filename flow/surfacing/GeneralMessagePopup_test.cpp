/*
 * Follows one message from its opening through the popup service to the close click, after which
 * no popup is left open.
 */
#include "flow/surfacing/GeneralMessagePopup.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/surfacing/SurfacingTestSupport.h"

namespace Tovu::Surfacing {
namespace {

using Testing::Watch;

class GeneralMessagePopupTest : public Testing::SurfacingPopupsTest {};

// The message is shown unchanged, markup and placeholders included; the close button resolves it.
TEST_F(GeneralMessagePopupTest, GeneralMessageShowsItsTextUnchangedAndClosesOnTheCloseButton) {
    // The tags and numbered placeholders would come out changed if the text were formatted on its
    // way to the label.
    const std::string message = "<b>{0}</b> already {1} collected";
    auto seen = Watch(service->CreateAndShowPopup<GeneralMessagePopup, std::string>(message));
    auto* popup = Open<GeneralMessagePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text->text(), message);
    EXPECT_FALSE(seen->resolved);
    h.Tick();
    EXPECT_FALSE(seen->resolved);
    Click(popup->CloseButton());
    EXPECT_TRUE(seen->resolved);
    EXPECT_EQ(seen->failure, nullptr);
    // The promise has already resolved at the click; the service is asked about open popups one
    // tick later.
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Surfacing
