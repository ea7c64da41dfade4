#include <gtest/gtest.h>

#include <stdexcept>

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/AnalyticsEventFactory.h"
#include "core/analytics/AnalyticsExtensions.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Analytics {
namespace {

using Events::AnalyticEvent;
using Events::AnalyticsEventFactory;
using Services::AnalyticsDispatcher;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    }
    void TearDown() override {
        ::Tovu::Services::ServiceLocator::set_Current(nullptr);
        Platform::CrashReporter::SetCurrent(nullptr);
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
        Engine::Console::Reset();
    }
    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
};

struct AddDataCase {
    const char* name;
    std::vector<std::pair<std::string, std::optional<std::string>>> adds;
    std::vector<AnalyticEvent::Entry> expected;
};

TEST_F(AnalyticsTest, AddDataKeepsOnlyNonEmptyValuesAndReplacesInPlace) {
    const AddDataCase cases[] = {
        {"empty value dropped", {{"k", ""}}, {}},
        {"null value dropped", {{"k", std::nullopt}}, {}},
        {"later value replaces", {{"k", "a"}, {"k", "b"}}, {{"k", "b"}}},
        {"replacement keeps the first position",
         {{"a", "1"}, {"b", "2"}, {"a", "3"}},
         {{"a", "3"}, {"b", "2"}}},
        {"empty does not erase an earlier value", {{"k", "a"}, {"k", ""}}, {{"k", "a"}}},
    };
    for (const auto& c : cases) {
        AnalyticEvent event("e");
        for (const auto& [key, value] : c.adds) {
            event.AddData(key, value);
        }
        EXPECT_EQ(event.EventData(), c.expected) << c.name;
    }
}

TEST_F(AnalyticsTest, ToStringListsNameThenEveryParameter) {
    AnalyticEvent event("login");
    event.AddData({{"login_method", "guest"}, {"x", "1"}});
    EXPECT_EQ(event.ToString(), "name=login\nkey=login_method, value=guest\nkey=x, value=1\n");
}

TEST_F(AnalyticsTest, TechEventCarriesClassAndStep) {
    auto event = AnalyticsEventFactory::CreateTechEvent("Tovu.Services.AuthService", "LoginAsGuest");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Name(), "tech_step");
    EXPECT_EQ(event->EventData(),
              (std::vector<AnalyticEvent::Entry>{{"tech_step_class", "Tovu.Services.AuthService"},
                                                 {"tech_step_name", "LoginAsGuest"}}));
}

TEST_F(AnalyticsTest, ErrorEventCarriesTheMessageWithTokensMasked) {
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

TEST_F(AnalyticsTest, DispatcherRaisesItsChannelAndTheSinkRecords) {
    auto dispatcher = AnalyticsDispatcher::Create();
    RecordingAnalyticsSink sink(*dispatcher);
    dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "one"));
    dispatcher->SendAnalyticEvent(std::make_shared<AnalyticEvent>("other"));
    dispatcher->SendAnalyticEvent(nullptr);
    dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "two"));
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"tech_step", "other", "tech_step"}));
    EXPECT_EQ(sink.TechStepNames("C"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AnalyticsTest, EventsWithoutListenerOrChannelAreDropped) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "lost"));
    RecordingAnalyticsSink late(*dispatcher);
    EXPECT_TRUE(late.events().empty());  // nothing is queued for a later listener

    dispatcher->analyticEvent = nullptr;
    EXPECT_NO_THROW(dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "x")));
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(AnalyticsTest, AFailingListenerIsLoggedAndNeverReachesTheSender) {
    auto dispatcher = AnalyticsDispatcher::Create();
    dispatcher->analyticEvent->RegisterListener(
        [](const std::any&) { throw std::runtime_error("bad back end"); });
    EXPECT_NO_THROW(dispatcher->SendAnalyticEvent(AnalyticsEventFactory::CreateTechEvent("C", "x")));
    EXPECT_EQ(crash_->lines(),
              (std::vector<std::string>{"An analytics listener failed on the event tech_step"}));
    EXPECT_EQ(crash_->exceptions().size(), 1u);
}

TEST_F(AnalyticsTest, ExtensionReachesTheRegisteredDispatcher) {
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

TEST_F(AnalyticsTest, LoadsTheDispatcherAssetWithItsChannel) {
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
