#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collectibles/interfaces/CollectiblesFtueLocation.h"
#include "collectibles/interfaces/ICollectiblesFtueService.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// One album tutorial step: the built-in template that serves a location.
struct StepMetaData {
    std::string resourcePath;
    Collectibles::CollectiblesFtueLocation location = Collectibles::CollectiblesFtueLocation::Reels;
    TOVU_JSON_RECORD(StepMetaData, (resourcePath), (location))
};

// The album tutorial locations already finished, kept on the device.
struct CompletedLocations {
    std::vector<Collectibles::CollectiblesFtueLocation> list;
    TOVU_JSON_RECORD(CompletedLocations, (list))
};

// The album's one-time tutorial steps: which locations are finished (stored on the device) and the entry of
// a location's step. The step objects themselves are not part of this build: entering a location whose step
// would run fails with NotSupportedException; every case in which no step runs resolves at once.
//
//   resources/CollectiblesFtueService.json: {"$type": "CollectiblesFtueService", "stepsData":
//   [{"resourcePath": "...", "location": 1}], "baseResourcePath": ""}
//
// Main thread only.
class CollectiblesFtueService : public Engine::Object, public Services::ICollectiblesFtueService {
public:
    static constexpr const char* Path = "CollectiblesFtueService";
    static constexpr const char* kTypeName = "CollectiblesFtueService";
    static constexpr const char* PrefsKey = "collectibles_ftue_completed_step_locations";
    static constexpr const char* kStepsMissing = "The album tutorial steps are not built yet";

    // ---- Set on the asset.
    std::vector<StepMetaData> stepsData;
    std::string baseResourcePath;

    CompletedLocations completedLocations;

    TOVU_JSON_RECORD(CollectiblesFtueService, (stepsData), (baseResourcePath))

    static std::shared_ptr<CollectiblesFtueService> Load();

    // Reads the finished locations from the stored settings; a missing or unreadable value (logged) gives
    // an empty list.
    void Init() override;
    Engine::Promise<> EnterStepForLocation(Collectibles::CollectiblesFtueLocation location,
                                           Engine::Transform* stepParent) override;
    bool IsLocationComplete(Collectibles::CollectiblesFtueLocation location) const override;
    // Empties the finished list and stores it.
    void ClearCompletedSteps();

    // "Reels", "Lobby", ... as the log lines name a location.
    static std::string LocationName(Collectibles::CollectiblesFtueLocation location);

private:
    void Store() const;
};

// Makes the "CollectiblesFtueService" asset kind known. Calling again changes nothing.
void RegisterCollectiblesFtueAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Collectibles
