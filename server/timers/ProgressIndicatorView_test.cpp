/*
 * Checks the service and the view together, with the view driven through the service's channels
 * and not by direct calls. The service test reads the raw events. The view tests need an engine
 * harness with a scene before Create can build objects, and they look at both the counts and the
 * overlay's active state.
 */
#include "server/timers/ProgressIndicatorView.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Image.h"

namespace Tovu::Timers {
namespace {

TEST(ProgressIndicatorService, RaisesTheIdOnItsChannels) {
    ProgressIndicatorService service;
    std::vector<std::string> heard;
    // Both listeners write to one list, so the comparison covers the order of the events as well
    // as the channel each id arrived on.
    service.startLoading->RegisterListener(
        [&](const std::any& id) { heard.push_back("start " + std::any_cast<std::string>(id)); });
    service.stopLoading->RegisterListener(
        [&](const std::any& id) { heard.push_back("stop " + std::any_cast<std::string>(id)); });
    service.StartIndicator("dummy");
    service.StopIndicator("Purchase");
    EXPECT_EQ(heard, (std::vector<std::string>{"start dummy", "stop Purchase"}));
}

TEST(ProgressIndicatorView, ShowsWhileAnyIdIsStarted) {
    Engine::EngineHarness h;
    h.scene();
    auto service = std::make_shared<ProgressIndicatorService>();
    auto* view = ProgressIndicatorView::Create(nullptr, service);
    ASSERT_TRUE(view->overlay);
    // The overlay must start hidden yet have an image that takes raycasts, since that image is
    // what blocks input once shown.
    EXPECT_FALSE(view->overlay->activeSelf());
    ASSERT_NE(view->overlay->GetComponent<Engine::Image>(), nullptr);
    EXPECT_TRUE(view->overlay->GetComponent<Engine::Image>()->raycastTarget());

    service->StopIndicator("dummy");  // a stop without a start changes nothing
    EXPECT_FALSE(view->IsShowing());

    service->StartIndicator("dummy");
    service->StartIndicator("dummy");
    service->StartIndicator("Purchase");
    EXPECT_TRUE(view->overlay->activeSelf());
    EXPECT_EQ(view->ActiveCount("dummy"), 2);
    // The counts go from dummy 2 and Purchase 1 to dummy 1 and no Purchase entry, so the overlay
    // must stay up.
    service->StopIndicator("dummy");
    service->StopIndicator("Purchase");
    EXPECT_TRUE(view->overlay->activeSelf());  // one "dummy" still runs
    service->StopIndicator("dummy");
    EXPECT_FALSE(view->overlay->activeSelf());
}

TEST(ProgressIndicatorView, StopsListeningWhenDestroyed) {
    Engine::EngineHarness h;
    h.scene();
    auto service = std::make_shared<ProgressIndicatorService>();
    auto* view = ProgressIndicatorView::Create(nullptr, service);
    Engine::Destroy(view->gameObject());
    // The tick lets the destruction take effect before the listener count is read.
    h.Tick();
    EXPECT_EQ(service->startLoading->actionCount(), 0u);
    // A start raised after the view is gone must reach no stale handler.
    EXPECT_NO_THROW(service->StartIndicator("dummy"));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Timers
