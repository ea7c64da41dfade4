#include "core/analytics/AnalyticsExtensions.h"

#include <gtest/gtest.h>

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

TEST_F(AnalyticsExtensionsTest, ExtensionReachesTheRegisteredDispatcher) {
    // Before the locator exists: dropped, silently.
    EXPECT_NO_THROW(AnalyticsExtensions::SendTechStep("C", "early"));
    EXPECT_TRUE(crash_->lines().empty());

    ::Tovu::Services::ServiceLocator::Initialize();
    // A locator without a dispatcher: its error line, and no failure for the sender.
    EXPECT_NO_THROW(AnalyticsExtensions::SendTechStep("C", "unregistered"));
    EXPECT_FALSE(crash_->lines().empty());

    auto dispatcher = AnalyticsDispatcher::Create();
    ::Tovu::Services::ServiceLocator::Current()->Register<AnalyticsDispatcher>(dispatcher);
    RecordingAnalyticsSink sink(*dispatcher);
    AnalyticsExtensions::SendTechStep("C", "registered");
    EXPECT_EQ(sink.TechSteps(), (std::vector<std::pair<std::string, std::string>>{{"C", "registered"}}));
}

}  // namespace
}  // namespace Tovu::Analytics
