#include "core/analytics/AnalyticsDispatcher.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsTestSupport.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/analytics/ScreenEventArgs.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/MemoryResourceProvider.h"

namespace Tovu::Analytics {
namespace {

using Events::AnalyticEvent;
using Events::ScreenEventArgs;
using Events::ScreenType;
using Services::AnalyticsDispatcher;

// A "tech_step" event as the server floor's factory makes it.
std::shared_ptr<AnalyticEvent> TechStep(const std::string& className, const std::string& step) {
    auto event = std::make_shared<AnalyticEvent>("tech_step");
    event->AddData({{"tech_step_class", className}, {"tech_step_name", step}});
    return event;
}

// Every ScreenEventArgs raised on a channel, in order.
std::shared_ptr<std::vector<ScreenEventArgs>> Record(Core::Events::GameEventArg& channel) {
    auto heard = std::make_shared<std::vector<ScreenEventArgs>>();
    channel.RegisterListener([heard](const std::any& arg) {
        if (const auto* args = std::any_cast<ScreenEventArgs>(&arg)) {
            heard->push_back(*args);
        }
    });
    return heard;
}

class AnalyticsDispatcherTest : public Testing::AnalyticsTest {};

TEST_F(AnalyticsDispatcherTest, DispatcherRaisesItsChannelAndTheSinkRecords) {
    auto dispatcher = AnalyticsDispatcher::Create();
    RecordingAnalyticsSink sink(*dispatcher);
    dispatcher->SendAnalyticEvent(TechStep("C", "one"));
    dispatcher->SendAnalyticEvent(std::make_shared<AnalyticEvent>("other"));
    dispatcher->SendAnalyticEvent(nullptr);
    dispatcher->SendAnalyticEvent(TechStep("C", "two"));
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"tech_step", "other", "tech_step"}));
    EXPECT_EQ(sink.TechStepNames("C"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AnalyticsDispatcherTest, EventsWithoutListenerOrChannelAreDropped) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->SendAnalyticEvent(TechStep("C", "lost"));
    RecordingAnalyticsSink late(*dispatcher);
    EXPECT_TRUE(late.events().empty());  // nothing is queued for a later listener

    dispatcher->analyticEvent = nullptr;
    EXPECT_NO_THROW(dispatcher->SendAnalyticEvent(TechStep("C", "x")));
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(AnalyticsDispatcherTest, AFailingListenerIsLoggedAndNeverReachesTheSender) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->analyticEvent->RegisterListener(
        [](const std::any&) { throw std::runtime_error("bad back end"); });
    EXPECT_NO_THROW(dispatcher->SendAnalyticEvent(TechStep("C", "x")));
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

namespace Tovu::Analytics {
namespace {

TEST_F(AnalyticsDispatcherTest, ScreenReportsGoToTheirOwnChannel) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->screenOpenEvent = std::make_shared<Core::Events::GameEventArg>();
    dispatcher->screenCloseEvent = std::make_shared<Core::Events::GameEventArg>();
    const auto opened = Record(*dispatcher->screenOpenEvent);
    const auto closed = Record(*dispatcher->screenCloseEvent);
    RecordingAnalyticsSink sink(*dispatcher);

    dispatcher->SendScreenOpenEvent("build", ScreenType::FullScreen);
    dispatcher->SendScreenOpenEvent("store", ScreenType::Popup);
    dispatcher->SendScreenCloseEvent("store", ScreenType::Popup);

    EXPECT_EQ(*opened, (std::vector<ScreenEventArgs>{{"build", ScreenType::FullScreen},
                                                     {"store", ScreenType::Popup}}));
    EXPECT_EQ(*closed, (std::vector<ScreenEventArgs>{{"store", ScreenType::Popup}}));
    EXPECT_TRUE(sink.events().empty()) << "a screen report is not an analytics event by itself";
}

TEST_F(AnalyticsDispatcherTest, AScreenReportWithoutItsChannelDoesNothing) {
    auto dispatcher = AnalyticsDispatcher::Create();
    RecordingAnalyticsSink sink(*dispatcher);
    EXPECT_NO_THROW(dispatcher->SendScreenOpenEvent("slot", ScreenType::FullScreen));
    EXPECT_NO_THROW(dispatcher->SendScreenCloseEvent("slot", ScreenType::FullScreen));

    dispatcher->screenCloseEvent = std::make_shared<Core::Events::GameEventArg>();
    const auto closed = Record(*dispatcher->screenCloseEvent);
    dispatcher->SendScreenOpenEvent("map", ScreenType::FullScreen);  // the open channel is still unset
    EXPECT_TRUE(closed->empty());
    EXPECT_TRUE(sink.events().empty());
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(AnalyticsDispatcherTest, AFailingScreenListenerIsLoggedWithTheScreenName) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->screenOpenEvent = std::make_shared<Core::Events::GameEventArg>();
    dispatcher->screenOpenEvent->RegisterListener(
        [](const std::any&) { throw std::runtime_error("bad bridge"); });
    EXPECT_NO_THROW(dispatcher->SendScreenOpenEvent("map", ScreenType::FullScreen));
    EXPECT_EQ(crash_->lines(), (std::vector<std::string>{"A screen listener failed on the screen map"}));
}

TEST_F(AnalyticsDispatcherTest, TheGamesDispatcherAssetLoadsWithAllThreeChannels) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    auto dispatcher = AnalyticsDispatcher::Load();
    ASSERT_TRUE(dispatcher);
    EXPECT_TRUE(dispatcher->analyticEvent);
    ASSERT_TRUE(dispatcher->screenOpenEvent);
    ASSERT_TRUE(dispatcher->screenCloseEvent);
    EXPECT_NE(dispatcher->screenOpenEvent, dispatcher->screenCloseEvent);
    EXPECT_NE(dispatcher->screenOpenEvent, dispatcher->analyticEvent);
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(AnalyticsDispatcherTest, TheAssetReadsTheOptionalScreenChannels) {
    struct Case {
        const char* name;
        const char* json;
        bool open;
        bool close;
    };
    const Case cases[] = {
        {"only the analytic-event channel",
         R"({"$type": "AnalyticsDispatcher", "analyticEvent": "Events/AnalyticEvent"})", false, false},
        {"both screen channels",
         R"({"$type": "AnalyticsDispatcher", "analyticEvent": "Events/AnalyticEvent",
             "screenOpenEvent": "Events/ScreenOpenEvent", "screenCloseEvent": "Events/ScreenCloseEvent"})",
         true, true},
        {"a null screen channel",
         R"({"$type": "AnalyticsDispatcher", "analyticEvent": "Events/AnalyticEvent",
             "screenOpenEvent": "Events/ScreenOpenEvent", "screenCloseEvent": null})",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::AssetDatabase::Shared().Clear();
        auto files = std::make_shared<Engine::MemoryResourceProvider>();
        files->Add("AnalyticsDispatcher.json", c.json);
        files->Add("Events/AnalyticEvent.json", R"({"$type": "GameEventArg"})");
        files->Add("Events/ScreenOpenEvent.json", R"({"$type": "GameEventArg"})");
        files->Add("Events/ScreenCloseEvent.json", R"({"$type": "GameEventArg"})");
        Engine::AssetDatabase::Shared().SetProvider(files);

        auto dispatcher = AnalyticsDispatcher::Load();
        ASSERT_TRUE(dispatcher);
        EXPECT_TRUE(dispatcher->analyticEvent);
        EXPECT_EQ(dispatcher->screenOpenEvent != nullptr, c.open);
        EXPECT_EQ(dispatcher->screenCloseEvent != nullptr, c.close);
        if (c.open) {
            EXPECT_EQ(
                dispatcher->screenOpenEvent,
                Engine::AssetDatabase::Shared().Load<Core::Events::GameEventArg>("Events/ScreenOpenEvent"));
        }
    }
}

}  // namespace
}  // namespace Tovu::Analytics
