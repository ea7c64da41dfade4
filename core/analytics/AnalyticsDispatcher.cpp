#include "core/analytics/AnalyticsDispatcher.h"

#include <string>
#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuLogger.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Analytics::Services {

using Core::Logger::TovuLogger;

namespace {

void ReadDispatcherAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& dispatcher = static_cast<AnalyticsDispatcher&>(asset);
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, "analyticEvent");
    if (value == nullptr || value->is_null()) {
        dispatcher.analyticEvent = nullptr;
        return;
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError("analyticEvent", "expected the resource path of an asset");
    }
    dispatcher.analyticEvent =
        Engine::AssetDatabase::Shared().Load<Core::Events::GameEventArg>(value->get<std::string>());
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

}  // namespace Tovu::Analytics::Services
