/*
 * Keeps the list of finished tutorial locations as JSON text in the device settings and decides
 * whether entering a location has a step to run. Load brings in the asset with the step table, and
 * Init then fills the finished list, which IsLocationComplete and EnterStepForLocation read from
 * memory. Entering passes a row of checks, and the first that fails ends the call with a resolved
 * promise, so callers can wait on it without knowing the reason.
 */
#include "collectibles/services/CollectiblesFtueService.h"

#include <algorithm>

#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Prefs.h"

namespace Tovu::Collectibles {

using Services::ICollectiblesService;
using Services::ServiceLocator;

using Collectibles::CollectiblesFtueLocation;
using Core::Logger::TovuLogger;
using Engine::Promise;

void RegisterCollectiblesFtueAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has(CollectiblesFtueService::kTypeName)) {
        registry.Register<CollectiblesFtueService>(CollectiblesFtueService::kTypeName);
    }
}

// The asset kind is registered first because the database needs it known to build the object from
// the resource.
std::shared_ptr<CollectiblesFtueService> CollectiblesFtueService::Load() {
    RegisterCollectiblesFtueAssetTypes();
    return Engine::AssetDatabase::Shared().Load<CollectiblesFtueService>(Path);
}

std::string CollectiblesFtueService::LocationName(CollectiblesFtueLocation location) {
    switch (location) {
        case CollectiblesFtueLocation::Reels:
            return "Reels";
        case CollectiblesFtueLocation::Lobby:
            return "Lobby";
        case CollectiblesFtueLocation::SetPage:
            return "SetPage";
        case CollectiblesFtueLocation::UnpackPage:
            return "UnpackPage";
        case CollectiblesFtueLocation::Token1:
            return "Token1";
        case CollectiblesFtueLocation::Token2:
            return "Token2";
        case CollectiblesFtueLocation::Extra2:
            return "Extra2";
        case CollectiblesFtueLocation::Extra3:
            return "Extra3";
        case CollectiblesFtueLocation::Extra4:
            return "Extra4";
        case CollectiblesFtueLocation::Extra5:
            return "Extra5";
    }
    // Reached only by a number outside the enum, so a value of 12 is logged as "12".
    return std::to_string(static_cast<int>(location));
}

void CollectiblesFtueService::Init() {
    // Cleared before reading, so a second Init with missing or unreadable text does not keep the
    // earlier list.
    completedLocations = {};
    const std::string text = Engine::Prefs::GetString(PrefsKey);
    if (text.empty()) {
        return;
    }
    try {
        // Read into a local and moved over only on success; a throw halfway leaves the member
        // empty instead of partly filled.
        CompletedLocations read;
        Engine::ReadJson(Engine::ParseJsonText(text), read);
        completedLocations = std::move(read);
    } catch (...) {
        TovuLogger::Error(std::current_exception(),
                          std::string("The finished album tutorial steps do not read; starting with none"));
    }
}

// Before Init has run the list is empty and no location counts as finished.
bool CollectiblesFtueService::IsLocationComplete(CollectiblesFtueLocation location) const {
    const auto& list = completedLocations.list;
    return std::find(list.begin(), list.end(), location) != list.end();
}

Promise<> CollectiblesFtueService::EnterStepForLocation(CollectiblesFtueLocation location,
                                                        Engine::Transform* stepParent) {
    if (stepParent == nullptr) {
        return Promise<>::Resolved();
    }
    // Looked up on each call, so the album service may be registered after this one.
    const auto album = ServiceLocator::TryGetS<ICollectiblesService>();
    if (!album || album->GetState() != Collectibles::CollectiblesServiceState::Active) {
        return Promise<>::Resolved();
    }
    if (IsLocationComplete(location)) {
        TovuLogger::Log("Step is already complete for location " + LocationName(location));
        return Promise<>::Resolved();
    }
    // The first entry for the location wins; a later duplicate in the table is never reached.
    const auto step = std::find_if(stepsData.begin(), stepsData.end(),
                                   [location](const StepMetaData& s) { return s.location == location; });
    if (step == stepsData.end()) {
        TovuLogger::Log("No step is defined for location " + LocationName(location));
        return Promise<>::Resolved();
    }
    // The table may name a template that is not registered; this is logged as an error, unlike the
    // two cases above, which are ordinary states.
    if (!Engine::TemplateRegistry::Shared().Has(step->resourcePath)) {
        TovuLogger::Error("Cannot find a ftue step for resource path " + step->resourcePath);
        return Promise<>::Resolved();
    }
    return Promise<>::Rejected(Engine::NotSupportedException(
        std::string(kStepsMissing) + ": the step of location " + LocationName(location) + " cannot run"));
}

void CollectiblesFtueService::ClearCompletedSteps() {
    completedLocations.list.clear();
    // Stored at once, so the next Init also starts with an empty list.
    Store();
}

void CollectiblesFtueService::Store() const {
    // Save comes after SetString so that the new text is part of what is saved.
    Engine::Prefs::SetString(PrefsKey, Engine::ToJsonText(completedLocations));
    Engine::Prefs::Save();
}

}  // namespace Tovu::Collectibles
