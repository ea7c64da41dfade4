#include "core/analytics/AnalyticsExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/AnalyticsTestSupport.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Analytics {
namespace {

using Services::AnalyticsDispatcher;

class AnalyticsExtensionsTest : public Testing::AnalyticsTest {};

std::shared_ptr<Events::AnalyticEvent> Step(const std::string& step) {
    auto event = std::make_shared<Events::AnalyticEvent>("tech_step");
    event->AddData({{"tech_step_class", "C"}, {"tech_step_name", step}});
    return event;
}

TEST_F(AnalyticsExtensionsTest, ExtensionReachesTheRegisteredDispatcher) {
    // Before the locator exists: dropped, silently.
    EXPECT_NO_THROW(AnalyticsExtensions::SendAnalyticsEvent(Step("early")));
    EXPECT_TRUE(crash_->lines().empty());

    ::Tovu::Services::ServiceLocator::Initialize();
    // A locator without a dispatcher: its error line, and no failure for the sender.
    EXPECT_NO_THROW(AnalyticsExtensions::SendAnalyticsEvent(Step("unregistered")));
    EXPECT_FALSE(crash_->lines().empty());

    auto dispatcher = AnalyticsDispatcher::Create();
    ::Tovu::Services::ServiceLocator::Current()->Register<AnalyticsDispatcher>(dispatcher);
    RecordingAnalyticsSink sink(*dispatcher);
    AnalyticsExtensions::SendAnalyticsEvent(Step("registered"));
    EXPECT_EQ(sink.TechSteps(), (std::vector<std::pair<std::string, std::string>>{{"C", "registered"}}));
    EXPECT_EQ(AnalyticsExtensions::FindDispatcher(), dispatcher);
}

TEST_F(AnalyticsExtensionsTest, FindDispatcherIsNullWithoutLocatorOrRegistration) {
    EXPECT_EQ(AnalyticsExtensions::FindDispatcher(), nullptr);
    EXPECT_TRUE(crash_->lines().empty()) << "before the locator exists nothing is logged";
    ::Tovu::Services::ServiceLocator::Initialize();
    EXPECT_EQ(AnalyticsExtensions::FindDispatcher(), nullptr);
    EXPECT_FALSE(crash_->lines().empty()) << "the locator names the missing registration";
}

}  // namespace
}  // namespace Tovu::Analytics
