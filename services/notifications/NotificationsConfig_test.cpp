// The notification settings: the queries before and after a load, and missing or garbage values.
#include "services/notifications/NotificationsConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/testing/TestLogCapture.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Notifications {
namespace {

// Asks IsEnabled of the same object before and after the load, so the change from false to true
// can come only from the record.
TEST(NotificationsConfigTest, QueriesAnswerFromTheLoadedRecord) {
    Testing::TestLogCapture capture;
    auto config = std::make_shared<Testing::ScriptedConfigService>();
    config->values["notifications_configs"] =
        R"({"enabled":true,"enabledChannelsIds":["general"],"ftueDeserterTimeSec":3600,)"
        R"("idleTimeSec":0,"idleMinSpin":5,"incomeNotificationEnabled":true})";
    // The Load without arguments looks the service up in the locator, so it has to be registered
    // there first.
    Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);

    NotificationsConfig notifications;
    EXPECT_FALSE(notifications.IsEnabled());  // nothing until loaded
    EXPECT_TRUE(notifications.Load().IsResolved());
    EXPECT_TRUE(notifications.IsEnabled());
    EXPECT_TRUE(notifications.IsChannelEnabled("general"));
    EXPECT_FALSE(notifications.IsChannelEnabled("action"));
    // The interval comes back unchanged, and being above 0 it also switches the deserter
    // notification on.
    EXPECT_EQ(notifications.GetFtueDeserterInterval(), 3600);
    EXPECT_TRUE(notifications.IsFtueDeserterNotificationEnabled());
    EXPECT_FALSE(notifications.IsIdleNotificationEnabled());  // 0 switches it off
    // The spin minimum is reported even though the idle notification is off: an idle time of 0
    // does not hide it.
    EXPECT_EQ(notifications.GetIdleMinSpins(), 5);
    EXPECT_TRUE(notifications.IsIncomeNotificationEnabled());
    EXPECT_FALSE(notifications.IsSpinsRefilledNotificationEnabled());  // absent reads as false
    // Comparing the whole list also shows that a good load writes no other info line.
    EXPECT_EQ(capture.Console(Engine::LogType::Info),
              (std::vector<std::string>{"Loading notifications config",
                                        "Notifications Config cached successfully"}));
}

// Besides a missing value, the texts cover broken JSON, valid JSON of the wrong shape, and an
// object whose boolean field holds text.
TEST(NotificationsConfigTest, AMissingOrGarbageValueLeavesEverythingOff) {
    for (const std::string text : {"", "{broken", "[1,2]", R"({"enabled":"yes"})"}) {
        Testing::TestLogCapture capture;
        Testing::ScriptedConfigService config;
        config.values["notifications_configs"] = text;
        NotificationsConfig notifications;
        // The promise resolves although no record was read, so a caller has to look at configsData
        // to tell the two outcomes apart.
        EXPECT_TRUE(notifications.Load(config).IsResolved()) << text;
        EXPECT_FALSE(notifications.configsData.has_value()) << text;
        EXPECT_FALSE(notifications.IsEnabled());
        EXPECT_FALSE(notifications.IsIdleNotificationEnabled());
        EXPECT_EQ(notifications.GetIdleMinSpins(), 0);
    }
}

// Nothing registers a configuration service here, so the lookup fails. The failure must be logged
// as well as returned as a rejection.
TEST(NotificationsConfigTest, WithoutAConfigurationServiceTheLoadRejects) {
    Testing::TestLogCapture capture;
    NotificationsConfig notifications;
    EXPECT_TRUE(notifications.Load().IsRejected());
    EXPECT_FALSE(capture.Exceptions().empty());
}

}  // namespace
}  // namespace Tovu::Notifications
