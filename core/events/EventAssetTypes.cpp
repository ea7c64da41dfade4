/*
 * Gives the registry a factory for each of the two channel kinds, so that an asset naming one of
 * them loads as a new channel without registrations.
 */
#include "core/events/EventAssetTypes.h"

#include <memory>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"

namespace Tovu::Core::Events {

void RegisterEventAssetTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register(
        "GameEvent", [] { return std::make_shared<GameEvent>(); }, nullptr);
    registry.Register(
        "GameEventArg", [] { return std::make_shared<GameEventArg>(); }, nullptr);
}

}  // namespace Tovu::Core::Events
