#pragma once

#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/records/covel/ICovelBundleIds.h"

namespace Tovu::Services {

// The covel service as the rest of the game sees it: the active covel's position and asset packs, the pack
// ids of other covels, the caching of the next covels' packs and the new-covel rewards popup. Main thread
// only.
class ICovelService : public Covel::ICovelBundleIds {
public:
    // The position of the player's current covel in the map list; -1 when it is not there.
    virtual int ActiveCovelIndex() const = 0;
    // The asset-pack id of the active covel.
    virtual std::string CurrentCovelBundleId() const = 0;
    // GetCovelBundleId(covelId), from ICovelBundleIds: the pack id of the covel with that id.
    // Caches the packs of the covel after the active one, when there is one; failures are logged.
    virtual void CacheNextCovel() = 0;
    // Caches the next loot target's covel packs and all map packs, and again when the loot target changes.
    virtual void PreloadCovels() = 0;
    // Loads the active covel's buildings pack as the current one (optionally unloading the old covel's
    // packs first); failures are logged and the promise still resolves.
    virtual Engine::Promise<> SwitchToCurrentCovelBuildings(bool unloadOldCovel) = 0;
    // The same with the buildings and the reels packs.
    virtual Engine::Promise<> SwitchToCurrentCovel(bool unloadOldCovel) = 0;
    // Shows the new-covel rewards popup when a covel-complete reward waits for a claim; resolves when done.
    virtual Engine::Promise<> ShowNewCovelRewardsIfNeeded() = 0;
    // Stops listening to next-loot-target updates (session restart).
    virtual void Dispose() = 0;
};
TOVU_SERVICE_NAME(ICovelService)

}  // namespace Tovu::Services
