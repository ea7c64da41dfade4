#include "core/analytics/AnalyticsDispatcher.h"

#include <any>
#include <exception>
#include <string>
#include <utility>

#include "core/analytics/ScreenEventArgs.h"
#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuLogger.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Analytics::Services {

using Core::Logger::TovuLogger;

namespace {

// The channel at the resource path under `member`; null when the member is missing or null.
std::shared_ptr<Core::Events::GameEventArg> ReadChannel(const Engine::JsonValue& json, const char* member) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, member);
    if (value == nullptr || value->is_null()) {
        return nullptr;
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError(member, "expected the resource path of an asset");
    }
    return Engine::AssetDatabase::Shared().Load<Core::Events::GameEventArg>(value->get<std::string>());
}

void ReadDispatcherAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& dispatcher = static_cast<AnalyticsDispatcher&>(asset);
    dispatcher.analyticEvent = ReadChannel(json, "analyticEvent");
    dispatcher.screenOpenEvent = ReadChannel(json, "screenOpenEvent");
    dispatcher.screenCloseEvent = ReadChannel(json, "screenCloseEvent");
}

void RaiseScreenChannel(const std::shared_ptr<Core::Events::GameEventArg>& channel, const std::string& screen,
                        Events::ScreenType screenType) {
    if (!channel) {
        return;
    }
    try {
        channel->Raise(std::any(Events::ScreenEventArgs(screen, screenType)));
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "A screen listener failed on the screen " + screen);
    }
}

}  // namespace

void RegisterAnalyticsAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("GameEventArg")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has(AnalyticsDispatcher::kTypeName)) {
        registry.Register(
            AnalyticsDispatcher::kTypeName, [] { return std::make_shared<AnalyticsDispatcher>(); },
            ReadDispatcherAsset);
    }
}

std::shared_ptr<AnalyticsDispatcher> AnalyticsDispatcher::Load() {
    RegisterAnalyticsAssetTypes();
    return Engine::AssetDatabase::Shared().Load<AnalyticsDispatcher>(Path);
}

std::shared_ptr<AnalyticsDispatcher> AnalyticsDispatcher::Create(
    std::shared_ptr<Core::Events::GameEventArg> channel) {
    auto dispatcher = std::make_shared<AnalyticsDispatcher>();
    dispatcher->set_name(kTypeName);
    dispatcher->analyticEvent = channel ? std::move(channel) : std::make_shared<Core::Events::GameEventArg>();
    return dispatcher;
}

void AnalyticsDispatcher::SendAnalyticEvent(const std::shared_ptr<Events::AnalyticEvent>& event) {
    if (!event || !analyticEvent) {
        return;
    }
    try {
        analyticEvent->Raise(std::any(event));
    } catch (...) {
        // The event's parameters are left out of the line: only the senders know what they carry.
        TovuLogger::Error(std::current_exception(),
                          "An analytics listener failed on the event " + event->Name());
    }
}

void AnalyticsDispatcher::SendScreenOpenEvent(const std::string& screen, Events::ScreenType screenType) {
    RaiseScreenChannel(screenOpenEvent, screen, screenType);
}

void AnalyticsDispatcher::SendScreenCloseEvent(const std::string& screen, Events::ScreenType screenType) {
    RaiseScreenChannel(screenCloseEvent, screen, screenType);
}

}  // namespace Tovu::Analytics::Services
