#pragma once

#include <memory>

#include "core/analytics/AnalyticEvent.h"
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
//   resources/AnalyticsDispatcher.json: {"$type": "AnalyticsDispatcher", "analyticEvent":
//   "Events/AnalyticEvent"}
//
// The channel carries the event as std::shared_ptr<Events::AnalyticEvent>. Main thread only.
class AnalyticsDispatcher : public Engine::Object, public Core::ServiceLocator::IGameService {
public:
    static constexpr const char* Path = "AnalyticsDispatcher";
    static constexpr const char* kTypeName = "AnalyticsDispatcher";

    // ---- Set on the asset: the shared analytic-event channel.
    std::shared_ptr<Core::Events::GameEventArg> analyticEvent;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kinds
    // first.
    static std::shared_ptr<AnalyticsDispatcher> Load();
    // A dispatcher on `channel`, or on a new channel of its own when none is given.
    static std::shared_ptr<AnalyticsDispatcher> Create(
        std::shared_ptr<Core::Events::GameEventArg> channel = nullptr);

    // Raises `analyticEvent` with the event. A null event is ignored. A failure of a listener is logged as an
    // error (with the event's name only) and goes no further.
    void SendAnalyticEvent(const std::shared_ptr<Events::AnalyticEvent>& event);
};
TOVU_SERVICE_NAME(AnalyticsDispatcher)

// Makes the "AnalyticsDispatcher" asset kind (and the channel kinds it refers to) known to the AssetDatabase.
// Calling again changes nothing.
void RegisterAnalyticsAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Analytics::Services
