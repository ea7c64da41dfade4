#include "core/analytics/AnalyticsDispatcher.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsEventFactory.h"
#include "core/analytics/AnalyticsTestSupport.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/MemoryResourceProvider.h"

namespace Tovu::Analytics {
namespace {

using Events::AnalyticEvent;
using Events::AnalyticsEventFactory;
using Services::AnalyticsDispatcher;

class AnalyticsDispatcherTest : public Testing::AnalyticsTest {};

TEST_F(AnalyticsDispatcherTest, DispatcherRaisesItsChannelAndTheSinkRecords) {
    auto dispatcher = AnalyticsDispatcher::Create();
    RecordingAnalyticsSink sink(*dispatcher);
    dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "one"));
    dispatcher->SendAnalyticEvent(std::make_shared<AnalyticEvent>("other"));
    dispatcher->SendAnalyticEvent(nullptr);
    dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "two"));
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"tech_step", "other", "tech_step"}));
    EXPECT_EQ(sink.TechStepNames("C"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AnalyticsDispatcherTest, EventsWithoutListenerOrChannelAreDropped) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "lost"));
    RecordingAnalyticsSink late(*dispatcher);
    EXPECT_TRUE(late.events().empty());  // nothing is queued for a later listener

    dispatcher->analyticEvent = nullptr;
    EXPECT_NO_THROW(dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "x")));
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(AnalyticsDispatcherTest, AFailingListenerIsLoggedAndNeverReachesTheSender) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->analyticEvent->RegisterListener(
        [](const std::any&) { throw std::runtime_error("bad back end"); });
    EXPECT_NO_THROW(dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "x")));
    EXPECT_EQ(crash_->lines(),
              (std::vector<std::string>{"An analytics listener failed on the event tech_step"}));
    EXPECT_EQ(crash_->exceptions().size(), 1u);
}

TEST_F(AnalyticsDispatcherTest, LoadsTheDispatcherAssetWithItsChannel) {
    auto files = std::make_shared<Engine::MemoryResourceProvider>();
    files->Add("AnalyticsDispatcher.json",
               R"({"$type": "AnalyticsDispatcher", "analyticEvent": "Events/AnalyticEvent"})");
    files->Add("Events/AnalyticEvent.json", R"({"$type": "GameEventArg"})");
    Engine::AssetDatabase::Shared().SetProvider(files);

    auto dispatcher = AnalyticsDispatcher::Load();
    ASSERT_TRUE(dispatcher);
    ASSERT_TRUE(dispatcher->analyticEvent);
    EXPECT_EQ(dispatcher->analyticEvent,
              Engine::AssetDatabase::Shared().Load<Core::Events::GameEventArg>("Events/AnalyticEvent"));
    RecordingAnalyticsSink sink(*dispatcher);
    dispatcher->SendAnalyticEvent(std::make_shared<AnalyticEvent>("app_open"));
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"app_open"}));
}

}  // namespace
}  // namespace Tovu::Analytics
