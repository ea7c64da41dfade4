#pragma once

#include <memory>

#include <string>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/ScreenType.h"
#include "core/events/GameEventArg.h"
#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Analytics::Services {

// The analytics entry point: a data asset, registered in the service locator under its own name, that raises
// its analytic-event channel with every event it is given. The channel's listeners (the analytics bridge and,
// through it, the back ends) handle the event before SendAnalyticEvent returns. Nothing is queued: an event
// sent while nobody listens, or while the asset has no channel, is dropped. Nothing fails towards the sender.
//
// Screens and popups report being opened and closed through the two screen channels (ScreenBehaviour); either
// may be left unset, and a report for an unset channel is dropped.
//
//   resources/AnalyticsDispatcher.json: {"$type": "AnalyticsDispatcher", "analyticEvent":
//   "Events/AnalyticEvent", "screenOpenEvent": "Events/ScreenOpenEvent", "screenCloseEvent":
//   "Events/ScreenCloseEvent"}
//
// The analytic-event channel carries the event as std::shared_ptr<Events::AnalyticEvent>; the screen channels
// carry an Events::ScreenEventArgs by value. Main thread only.
class AnalyticsDispatcher : public Engine::Object, public Core::ServiceLocator::IGameService {
public:
    static constexpr const char* Path = "AnalyticsDispatcher";
    static constexpr const char* kTypeName = "AnalyticsDispatcher";

    // ---- Set on the asset: the shared analytic-event channel (required) and the screen channels (optional).
    std::shared_ptr<Core::Events::GameEventArg> analyticEvent;
    std::shared_ptr<Core::Events::GameEventArg> screenOpenEvent;
    std::shared_ptr<Core::Events::GameEventArg> screenCloseEvent;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kinds
    // first.
    static std::shared_ptr<AnalyticsDispatcher> Load();
    // A dispatcher on `channel`, or on a new channel of its own when none is given.
    static std::shared_ptr<AnalyticsDispatcher> Create(
        std::shared_ptr<Core::Events::GameEventArg> channel = nullptr);

    // Raises `analyticEvent` with the event. A null event is ignored. A failure of a listener is logged as an
    // error (with the event's name only) and goes no further.
    void SendAnalyticEvent(const std::shared_ptr<Events::AnalyticEvent>& event);

    // Raise screenOpenEvent (screenCloseEvent) with ScreenEventArgs(screen, screenType); nothing when the
    // channel is unset. A failing listener is logged as an error with the screen's name and goes no further.
    void SendScreenOpenEvent(const std::string& screen, Events::ScreenType screenType);
    void SendScreenCloseEvent(const std::string& screen, Events::ScreenType screenType);
};
TOVU_SERVICE_NAME(AnalyticsDispatcher)

// Makes the "AnalyticsDispatcher" asset kind (and the channel kinds it refers to) known to the AssetDatabase.
// Calling again changes nothing.
void RegisterAnalyticsAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Analytics::Services
