/*
 * Offers static calls that load, query and unload packs by covel id and scope, with typed asset
 * lookups as templates. The small name builders are the one place where pack and asset names are
 * put together, and the templates pass their results to AssetLoader::LoadAsset. No instance holds
 * state: the current id lives in the source file, and GetAsset reaches it through ResolveCovel.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/packs/AssetPack.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelScope.h"

namespace Tovu::Assets {

// Names the asset packs of covels and keeps track of the covel whose packs are loaded as current. A covel has
// one pack per scope ("<pack id>/buildings", "/menus", "/reels") and a map pack ("map/<pack id>") holding its
// icon "<pack id>_covel_icon" and the sprite "stage".
class CovelAssetsService {
public:
    CovelAssetsService() = delete;

    // Includes the slash, so "map/" and the id "rome" join to "map/rome".
    static constexpr const char* MapBundleBaseId = "map/";
    // The message with which LoadCovel rejects an empty id.
    static constexpr const char* kEmptyCovelId = "Trying to reload an empty covel id";

    // Refers to the live record, not a snapshot. Copy the value if it must survive a later load or
    // UnloadCurrentCovel.
    static const std::optional<std::string>& CurrentCovelBundleId();
    static void SetCurrentCovelId(std::optional<std::string> covelId);

    static std::string MapCovelIconBundle(const std::string& covelBundleId) {
        return MapBundleBaseId + covelBundleId;
    }
    // ("rome", CovelScope::Reels) gives "rome/reels". The id is not checked, so it must not be
    // empty.
    static std::string GetFullBundleId(const std::string& covelBundleId, CovelScope scope) {
        return covelBundleId + "/" + CovelScopeName(scope);
    }
    static std::string MapIconAssetName(const std::string& covelBundleId) {
        return covelBundleId + "_covel_icon";
    }

    static Engine::Promise<std::shared_ptr<Engine::AssetPack>> GetMapBundle(const std::string& covelBundleId);
    // The asset name carries the covel id as well as the pack name: for "rome" it is
    // "rome_covel_icon" in "map/rome".
    template <class T>
    static Engine::Promise<std::shared_ptr<T>> GetMapIconAsset(const std::string& covelBundleId) {
        return AssetLoader::LoadAsset<T>(MapIconAssetName(covelBundleId), MapCovelIconBundle(covelBundleId));
    }
    // The asset is called "stage" whatever the covel, so the id selects only the pack.
    template <class T>
    static Engine::Promise<std::shared_ptr<T>> GetMapStageIconAsset(const std::string& covelBundleId) {
        return AssetLoader::LoadAsset<T>("stage", MapCovelIconBundle(covelBundleId));
    }

    static Engine::Promise<> LoadCovel(const std::string& covelBundleId, bool setAsCurrent);
    static Engine::Promise<> LoadCovelBuildings(const std::string& covelBundleId, bool setAsCurrent);
    // Tries the first id and, if that load fails, logs the failure and loads the fallback's
    // buildings.
    static Engine::Promise<> LoadCovelBuildings(const std::string& covelBundleId,
                                                const std::string& fallbackCovelBundleId, bool setAsCurrent);
    static Engine::Promise<> LoadCovelReels(const std::string& covelBundleId, bool setAsCurrent);
    static Engine::Promise<> LoadCovelScope(const std::string& covelBundleId, CovelScope scope,
                                            bool setAsCurrent);
    static Engine::Promise<std::shared_ptr<Engine::AssetPack>> GetBundle(const std::string& covelBundleId,
                                                                         CovelScope scope, bool setAsCurrent);
    static Engine::Promise<> CacheCovel(const std::string& covelBundleId);
    // Takes full pack names, not covel ids, and loads them one after another. A null or empty list
    // resolves at once.
    static Engine::Promise<> CacheBundlesInSequence(const std::vector<std::string>* bundleIds,
                                                    bool unloadAtEnd);
    // Takes covel ids and adds the map prefix itself. An absent id is logged and skipped, and does
    // not fail the rest.
    static Engine::Promise<> CacheMapBundles(const std::vector<std::optional<std::string>>& covelBundleIds,
                                             bool unloadAtEnd);

    // Releases the two packs that LoadCovel loads. A menus pack needs UnloadCovelScope.
    static void UnloadCovel(const std::string& covelBundleId);
    static void UnloadCurrentCovel();
    static void UnloadCovelList(const std::vector<std::string>& covelBundleIds,
                                const std::vector<std::string>* excludes);
    static void UnloadCovelScope(const std::string& covelBundleId, CovelScope scope);

    static Engine::Promise<bool> HasAsset(const std::string& assetId, CovelScope scope,
                                          const std::string& covelBundleId, bool allowDownload);
    // With no id given, the current covel is read at the time of the call, so a later change of
    // the current id does not redirect a load already under way. Rejects when no id can be found.
    template <class T>
    static Engine::Promise<std::shared_ptr<T>> GetAsset(const std::string& assetId, CovelScope scope,
                                                        const std::string& covelBundleId = {}) {
        auto id = ResolveCovel(covelBundleId);
        if (!id) {
            return Engine::Promise<std::shared_ptr<T>>::Rejected(
                Core::Error::TovuException("GetAsset: covelBundleId is null"));
        }
        return AssetLoader::LoadAsset<T>(assetId, GetFullBundleId(*id, scope));
    }

private:
    // The given id, else the current covel's; none when neither is set.
    static std::optional<std::string> ResolveCovel(const std::string& covelBundleId);
};

}  // namespace Tovu::Assets
