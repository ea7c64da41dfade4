/*
 * Loads the StoreManager asset and starts the billing manager with its package map. Registration
 * pairs a factory with a JSON reader; Load registers the types, loads the asset and fills in a
 * missing map model. Init then looks up the billing manager and passes on its promise, turning
 * failures into rejections.
 */
#include "store/services/StoreManager.h"

#include <map>
#include <string>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "store/interfaces/IBillingManager.h"

namespace Tovu::Store {

using Core::Logger::TovuLogger;
using Engine::Promise;

namespace {

// The cast relies on this reader being registered together with the factory that makes a
// StoreManager.
void ReadStoreManagerAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& manager = static_cast<StoreManager&>(asset);
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, "packagesMapModel");
    // An absent member and an explicit null are treated alike; Load replaces the null model
    // afterwards.
    if (value == nullptr || value->is_null()) {
        manager.packagesMapModel = nullptr;
        return;
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError("packagesMapModel", "expected the resource path of an asset");
    }
    manager.packagesMapModel =
        Engine::AssetDatabase::Shared().Load<PackagesMapModel>(value->get<std::string>());
}

}  // namespace

void RegisterStoreManagerAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("PackagesMapModel")) {
        Core::RegisterVarType<PackagesMapModel>(registry, "PackagesMapModel");
    }
    if (!registry.Has(StoreManager::kTypeName)) {
        registry.Register(
            StoreManager::kTypeName, [] { return std::make_shared<StoreManager>(); }, ReadStoreManagerAsset);
    }
}

std::shared_ptr<StoreManager> StoreManager::Load() {
    // Must come before the load, which needs the asset's "$type" to be known.
    RegisterStoreManagerAssetTypes();
    auto& database = Engine::AssetDatabase::Shared();
    auto manager = database.Load<StoreManager>(Path);
    // Returns early when there is no asset or when the JSON named its own model, which must not be
    // overwritten.
    if (!manager || manager->packagesMapModel) {
        return manager;
    }
    manager->packagesMapModel = Engine::AssetReference::Shared<PackagesMapModel>(kPackagesMapPath);
    return manager;
}

Promise<> StoreManager::Init() {
    TovuLogger::Log("Initialising Store Manager");
    try {
        const auto billing = Services::ServiceLocator::GetS<Services::IBillingManager>();
        if (!billing) {
            return Promise<>::Rejected(
                Engine::InvalidOperationException("Initialising Store Manager: there is no service locator"));
        }
        // Reads the map at this moment, so it has to be filled before Init is called.
        return billing->Init(packagesMapModel ? packagesMapModel->value
                                              : std::map<std::string, std::string>{});
    } catch (...) {
        // Keeps the original exception, so callers have one failure path: the promise.
        return Promise<>::Rejected(std::current_exception());
    }
}

}  // namespace Tovu::Store
