#include "core/analytics/AnalyticsEventFactory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsTestSupport.h"
#include "engine/base/Exception.h"

namespace Tovu::Analytics {
namespace {

using Events::AnalyticEvent;
using Events::AnalyticsEventFactory;

class AnalyticsEventFactoryTest : public Testing::AnalyticsTest {};

TEST_F(AnalyticsEventFactoryTest, TechEventCarriesClassAndStep) {
    auto event = AnalyticsEventFactory::CreateTechEvent("Tovu.Services.AuthService", "LoginAsGuest");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Name(), "tech_step");
    EXPECT_EQ(event->EventData(),
              (std::vector<AnalyticEvent::Entry>{{"tech_step_class", "Tovu.Services.AuthService"},
                                                 {"tech_step_name", "LoginAsGuest"}}));
}

TEST_F(AnalyticsEventFactoryTest, ErrorEventCarriesTheMessageWithTokensMasked) {
    auto plain = AnalyticsEventFactory::CreateErrorEvent(
        std::make_exception_ptr(Engine::InvalidOperationException("Server error 500")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Name(), "error_event");
    EXPECT_EQ(plain->EventData(), (std::vector<AnalyticEvent::Entry>{{"error_message", "Server error 500"}}));

    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1c2VyLTEifQ.c2lnbmF0dXJlLXNpZ25hdHVyZQ";
    auto secret = AnalyticsEventFactory::CreateErrorEvent(
        std::make_exception_ptr(std::runtime_error("refused Bearer " + jwt)));
    ASSERT_EQ(secret->EventData().size(), 1u);
    EXPECT_EQ(secret->EventData()[0].second.find(jwt), std::string::npos) << secret->EventData()[0].second;

    EXPECT_TRUE(AnalyticsEventFactory::CreateErrorEvent(nullptr)->EventData().empty());
}

TEST_F(AnalyticsEventFactoryTest, SpinEventSaysWhetherAutoSpinStartedIt) {
    EXPECT_EQ(AnalyticsEventFactory::CreateSpinEvent(true)->Name(), "spin_pressed");
    EXPECT_EQ(AnalyticsEventFactory::CreateSpinEvent(true)->EventData(),
              (std::vector<AnalyticEvent::Entry>{{"is_auto", "true"}}));
    EXPECT_EQ(AnalyticsEventFactory::CreateSpinEvent(false)->EventData(),
              (std::vector<AnalyticEvent::Entry>{{"is_auto", "false"}}));
}

}  // namespace
}  // namespace Tovu::Analytics
