#pragma once

#include <memory>

#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "store/services/PackagesMapModel.h"

namespace Tovu::Store {

// Starts the purchase manager after sign-in with the package map of the sign-in reply.
//
//   resources/StoreManager.json: {"$type": "StoreManager"} and optionally "packagesMapModel" (a resource
//   path); Load() fills it, when left out, with the shared object of kPackagesMapPath.
class StoreManager : public Engine::Object {
public:
    static constexpr const char* Path = "StoreManager";
    static constexpr const char* kTypeName = "StoreManager";
    static constexpr const char* kPackagesMapPath = "Models/PackagesMapModel";

    // ---- Set on the asset.
    std::shared_ptr<PackagesMapModel> packagesMapModel;

    static std::shared_ptr<StoreManager> Load();

    // Logs "Initialising Store Manager" and returns the registered billing manager's Init with the package
    // map (empty without a model). Without a registered billing manager the promise is rejected.
    Engine::Promise<> Init();
};

// Makes the "StoreManager" asset kind (and "PackagesMapModel") known. Calling again changes nothing.
void RegisterStoreManagerAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Store
