/*
 * Turns a covel id and a scope into a pack name and has AssetLoader load, query or unload that
 * pack, handing the outcome back as a promise. Loads of single scopes and of whole covels run
 * through LoadCovelScope into GetBundle, while map packs go their own way under the "map/" prefix.
 * One process-wide optional id, held by Current(), records the current covel: loads write it when
 * asked to, and asset lookups fall back on it when they get an empty id. Whole-covel loads and
 * unloads cover buildings and reels, so the menus pack has to be handled by scope.
 */
#include "server/assets/CovelAssetsService.h"

#include <algorithm>
#include <functional>

#include "core/logger/TovuLogger.h"
#include "engine/base/Math.h"

namespace Tovu::Assets {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Engine::AssetPack;
using Engine::Promise;

namespace {

// The function-local static is built on first use, so code that runs during static initialisation
// can call this too. The reference lets callers assign and reset the shared value directly.
std::optional<std::string>& Current() {
    static std::optional<std::string> current;
    return current;
}

}  // namespace

std::string CovelScopeName(CovelScope scope) {
    switch (scope) {
        case CovelScope::Buildings:
            return "buildings";
        case CovelScope::Menus:
            return "menus";
        case CovelScope::Reels:
            return "reels";
    }
    // Reached only for a value outside the three enumerators, such as a cast integer. The switch
    // has no default, so a compiler that checks enum switches can point out a newly added scope.
    return "buildings";
}

const std::optional<std::string>& CovelAssetsService::CurrentCovelBundleId() {
    return Current();
}
// Changes only the record: no pack is loaded or unloaded here. Passing nullopt clears it.
void CovelAssetsService::SetCurrentCovelId(std::optional<std::string> covelId) {
    Current() = std::move(covelId);
}

std::optional<std::string> CovelAssetsService::ResolveCovel(const std::string& covelBundleId) {
    if (!covelBundleId.empty()) {
        return covelBundleId;
    }
    // A stored empty string counts as no covel, so callers reject instead of building a name like
    // "/buildings".
    if (Current() && !Current()->empty()) {
        return Current();
    }
    return std::nullopt;
}

Promise<std::shared_ptr<AssetPack>> CovelAssetsService::GetMapBundle(const std::string& covelBundleId) {
    return AssetLoader::GetBundle(MapCovelIconBundle(covelBundleId));
}

Promise<> CovelAssetsService::LoadCovel(const std::string& covelBundleId, bool setAsCurrent) {
    if (covelBundleId.empty()) {
        return Promise<>::Rejected(TovuException(kEmptyCovelId));
    }
    // Recorded before either pack has arrived, so lookups with an empty id go to the new covel
    // while it still loads. GetBundle, by contrast, records the id after success.
    if (setAsCurrent) {
        Current() = covelBundleId;
    }
    TovuLogger::Log("Start covel loading: " + covelBundleId, Engine::Color(1, 0.92f, 0.016f));
    // Both loads are started here and pass false because the current id has been dealt with above.
    std::vector<Promise<>> both{LoadCovelScope(covelBundleId, CovelScope::Buildings, false),
                                LoadCovelScope(covelBundleId, CovelScope::Reels, false)};
    return Promise<>::All(std::move(both)).Then([covelBundleId] {
        TovuLogger::Log("Finish covel loading: " + covelBundleId, Engine::Color(0, 1, 0));
    });
}

Promise<> CovelAssetsService::LoadCovelBuildings(const std::string& covelBundleId, bool setAsCurrent) {
    return LoadCovelScope(covelBundleId, CovelScope::Buildings, setAsCurrent);
}

Promise<> CovelAssetsService::LoadCovelBuildings(const std::string& covelBundleId,
                                                 const std::string& fallbackCovelBundleId,
                                                 bool setAsCurrent) {
    // GetBundle records the current id only on success, so a failed first try leaves it alone and
    // the fallback becomes current if setAsCurrent is true. The fallback is tried once; its own
    // failure goes to the caller.
    return LoadCovelScope(covelBundleId, CovelScope::Buildings, setAsCurrent)
        .Then([] { return Promise<>::Resolved(); },
              [covelBundleId, fallbackCovelBundleId, setAsCurrent](const std::exception_ptr& e) {
                  TovuLogger::Error(
                      e, "Cannot load covel with id " + covelBundleId + ", reverting to fallbackCovelId");
                  return LoadCovelScope(fallbackCovelBundleId, CovelScope::Buildings, setAsCurrent);
              });
}

Promise<> CovelAssetsService::LoadCovelReels(const std::string& covelBundleId, bool setAsCurrent) {
    return LoadCovelScope(covelBundleId, CovelScope::Reels, setAsCurrent);
}

Promise<> CovelAssetsService::LoadCovelScope(const std::string& covelBundleId, CovelScope scope,
                                             bool setAsCurrent) {
    // Drops the pack, since these callers need only the completion.
    return GetBundle(covelBundleId, scope, setAsCurrent).Then([](const std::shared_ptr<AssetPack>&) {});
}

Promise<std::shared_ptr<AssetPack>> CovelAssetsService::GetBundle(const std::string& covelBundleId,
                                                                  CovelScope scope, bool setAsCurrent) {
    // The id is captured by value because the handler can run after the caller's string is gone.
    return AssetLoader::GetBundle(GetFullBundleId(covelBundleId, scope))
        .Then([covelBundleId, setAsCurrent](const std::shared_ptr<AssetPack>& pack) {
            if (setAsCurrent) {
                Current() = covelBundleId;
            }
            return pack;
        });
}

Promise<> CovelAssetsService::CacheCovel(const std::string& covelBundleId) {
    return LoadCovel(covelBundleId, false).Then([covelBundleId] {
        // Tested after the load, not before, so a covel that became current in the meantime keeps
        // its packs. An unset current id compares unequal to any string, so the packs are then
        // unloaded.
        if (Current() != covelBundleId) {
            UnloadCovel(covelBundleId);
        }
    });
}

Promise<> CovelAssetsService::CacheBundlesInSequence(const std::vector<std::string>* bundleIds,
                                                     bool unloadAtEnd) {
    if (bundleIds == nullptr || bundleIds->empty()) {
        return Promise<>::Resolved();
    }
    std::vector<std::function<Promise<>()>> steps;
    for (const auto& id : *bundleIds) {
        // Each load is wrapped in a function so that it starts when Sequence calls it; a list of
        // promises would have started them all at once. The ids are full pack names and get no
        // scope or prefix.
        steps.push_back([id] { return AssetLoader::LoadBundle(id); });
    }
    // A copy, because the caller's list may be gone when the unloading handler runs.
    std::vector<std::string> ids = *bundleIds;
    return Promise<>::Sequence(std::move(steps)).Then([ids, unloadAtEnd] {
        if (unloadAtEnd) {
            for (const auto& id : ids) {
                AssetLoader::UnloadBundle(id);
            }
        }
    });
}

Promise<> CovelAssetsService::CacheMapBundles(const std::vector<std::optional<std::string>>& covelBundleIds,
                                              bool unloadAtEnd) {
    std::vector<Promise<>> loads;
    std::vector<std::string> ids;
    for (const auto& id : covelBundleIds) {
        if (!id) {
            TovuLogger::Error("getting an empty id");
            continue;
        }
        // Only ids that are really loaded are kept, so unloading matches loading one for one:
        // {"a", none, "b"} loads and later unloads "map/a" and "map/b". These loads are not
        // sequenced.
        ids.push_back(*id);
        loads.push_back(GetMapBundle(*id).Then([](const std::shared_ptr<AssetPack>&) {}));
    }
    return Promise<>::All(std::move(loads)).Then([ids, unloadAtEnd] {
        if (unloadAtEnd) {
            for (const auto& id : ids) {
                AssetLoader::UnloadBundle(MapCovelIconBundle(id));
            }
        }
    });
}

void CovelAssetsService::UnloadCovel(const std::string& covelBundleId) {
    AssetLoader::UnloadBundle(GetFullBundleId(covelBundleId, CovelScope::Buildings));
    AssetLoader::UnloadBundle(GetFullBundleId(covelBundleId, CovelScope::Reels));
}

void CovelAssetsService::UnloadCurrentCovel() {
    if (!Current()) {
        TovuLogger::Error("current covel is not set");
        return;
    }
    // Must come before the reset, because UnloadCovel receives a reference to the string stored in
    // Current().
    UnloadCovel(*Current());
    Current().reset();
}

void CovelAssetsService::UnloadCovelList(const std::vector<std::string>& covelBundleIds,
                                         const std::vector<std::string>* excludes) {
    for (const auto& id : covelBundleIds) {
        // A null list excludes nothing. With ids {"a", "b", "c"} and excludes {"b"}, the packs of
        // "a" and "c" are unloaded. The current id is not consulted or changed.
        if (excludes != nullptr && std::find(excludes->begin(), excludes->end(), id) != excludes->end()) {
            continue;
        }
        UnloadCovel(id);
    }
}

void CovelAssetsService::UnloadCovelScope(const std::string& covelBundleId, CovelScope scope) {
    AssetLoader::UnloadBundle(GetFullBundleId(covelBundleId, scope));
}

Promise<bool> CovelAssetsService::HasAsset(const std::string& assetId, CovelScope scope,
                                           const std::string& covelBundleId, bool allowDownload) {
    auto id = ResolveCovel(covelBundleId);
    if (!id) {
        // A missing covel id is a rejection, not false, so callers can tell it from an asset that
        // is absent.
        return Promise<bool>::Rejected(TovuException("HasAsset: covelBundleId is null"));
    }
    return AssetLoader::HasAsset(assetId, GetFullBundleId(*id, scope), allowDownload);
}

}  // namespace Tovu::Assets
