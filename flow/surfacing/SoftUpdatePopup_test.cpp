/*
 * Drives the soft update popup through the popup service with simulated clicks and covers its two
 * ways out: the update button, which opens the configured address and resolves, and the close
 * button, which only resolves.
 */
#include "flow/surfacing/SoftUpdatePopup.h"

#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "flow/surfacing/SurfacingTestSupport.h"

namespace Tovu::Surfacing {
namespace {

using Scripts::ForceUpdatePopup;
using Scripts::SoftUpdatePopup;
using Testing::Watch;

class SoftUpdatePopupTest : public Testing::SurfacingPopupsTest {};

TEST_F(SoftUpdatePopupTest, TheSoftUpdateButtonOpensTheAddressAndResolvesWhileItsCloseButtonOnlyResolves) {
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "https://store.example/tovu";
    auto first = Watch(service->CreateAndShowPopup<SoftUpdatePopup>());
    auto* popup = Open<SoftUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->updateButton.Get());
    EXPECT_TRUE(first->resolved);
    EXPECT_EQ(Engine::Application::openedUrlCount(), 1);
    EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://store.example/tovu");
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());

    // Opened afresh because the first popup is gone after its tick. The opened address count is a
    // running total, so staying at 1 means this second popup added nothing.
    auto second = Watch(service->CreateAndShowPopup<SoftUpdatePopup>());
    popup = Open<SoftUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->CloseButton());
    EXPECT_TRUE(second->resolved);
    EXPECT_EQ(Engine::Application::openedUrlCount(), 1) << "closing opens nothing";
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Surfacing
