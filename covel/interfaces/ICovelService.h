#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "covel/interfaces/ICovelViewTemplate.h"
#include "covel/interfaces/SuperCovelAssets.h"
#include "engine/async/Promise.h"
#include "engine/data/Texture2D.h"
#include "server/records/covel/ICovelBundleIds.h"

namespace Tovu::Services {

// The covel service as the rest of the game sees it: questions about covels by their position on the map
// (0-based) and by their asset-pack id, the caching and switching of covel packs, and the popups of reaching
// a new covel (its rewards, and for a super covel its welcome and its completion rewards). It reads the
// player's state and never writes it. Main thread only.
//
// A position or id that is not on the map is never looked up: the lookup logs an error line and gives its
// empty answer (an empty pack id, no title, not super), and the members built on it take their failure path.
class ICovelService : public Covel::ICovelBundleIds {
public:
    // ---- Positions.
    // The position of the player's current covel in the map list; -1 when it is not there.
    virtual int ActiveCovelIndex() const = 0;
    // ActiveCovelIndex() - 1, not clamped.
    virtual int PreviousCovelIndex() const = 0;

    // ---- Pack ids and titles.
    // The asset-pack id of the active covel; empty when it is not on the map.
    virtual std::string CurrentCovelBundleId() const = 0;
    // GetCovelBundleId(covelId), from ICovelBundleIds: the pack id of the covel with that id.
    // The pack id of the covel at a position; empty for a position outside the map.
    virtual std::string GetCovelBundleId(int index) const = 0;
    // The pack id of the covel after that position; none on the last covel (-1 gives the first covel).
    virtual std::optional<std::string> GetNextCovelBundleId(int covelIndex) const = 0;
    // Whether the covel at that position is a super covel; false outside the map.
    virtual bool IsSuperCovel(int covelIndex) const = 0;
    // The covel's title from the "CovelNames" texts (by pack id); none when there is no such text.
    virtual std::optional<std::string> GetCovelTitle(int covelIndex) const = 0;
    virtual std::optional<std::string> GetCovelTitle(const std::string& covelBundleId) const = 0;
    // Fresh lists in map order: callers may keep or change them.
    virtual std::vector<std::string> BundleIds() const = 0;
    virtual std::vector<std::string> CovelIds() const = 0;

    // ---- Pack assets.
    // The "SuperCovelAssetsConfig" asset of that covel's buildings pack (the current covel's for an empty
    // id); null when the pack lacks it; rejected when the pack cannot be had.
    virtual Engine::Promise<std::shared_ptr<Covel::SuperCovelAssets>> GetSuperCovelsAssets(
        const std::string& bundleId) = 0;
    // The map icon of the covel with that id, from its map pack.
    virtual Engine::Promise<std::shared_ptr<Engine::Texture2D>> GetMapIconAsset(
        const std::string& covelId) = 0;
    // The "CovelView" template of the buildings pack loaded as current (which the tutorial or a story may
    // have switched away from the player's own covel); rejected when that pack or the asset cannot be had.
    virtual Engine::Promise<std::shared_ptr<Covel::ICovelViewTemplate>> GetCurrentCovelView() = 0;

    // ---- Caching and switching; failures are logged, never thrown.
    // Caches the packs of the covel at that position.
    virtual void CacheCovel(int covelIndex) = 0;
    // Caches the packs of the covel after the active one, when there is one.
    virtual void CacheNextCovel() = 0;
    // Caches the next loot target's covel packs and all map packs, and again when the loot target changes.
    virtual void PreloadCovels() = 0;
    // Loads the active covel's buildings pack as the current one (optionally unloading the old covel's
    // packs first); failures are logged and the promise still resolves.
    virtual Engine::Promise<> SwitchToCurrentCovelBuildings(bool unloadOldCovel) = 0;
    // The same with the buildings and the reels packs.
    virtual Engine::Promise<> SwitchToCurrentCovel(bool unloadOldCovel) = 0;
    // Stops listening to next-loot-target updates (session restart).
    virtual void Dispose() = 0;

    // ---- Popups.
    // The new-covel rewards popup when a covel-complete reward waits for a claim (its super-covel variant on
    // a super covel); resolves at once when none waits, else with the popup.
    virtual Engine::Promise<> ShowNewCovelRewardsIfNeeded() = 0;
    // The completion rewards popup of the super covel at that position (the covel just finished) when a
    // super-covel-complete reward waits; resolves at once otherwise.
    virtual Engine::Promise<> ShowSuperCovelCompleteRewardsIfNeeded(int covelIndex) = 0;
    // The welcome popup of the active covel when it is a super covel with a welcome picture. Always
    // resolves (a failure is logged), so the transition that waits for it goes on.
    virtual Engine::Promise<> ShowSuperCovelWelcomePopupIfNeeded() = 0;
};
TOVU_SERVICE_NAME(ICovelService)

}  // namespace Tovu::Services
