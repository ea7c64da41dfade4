#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/api/ApiService.h"
#include "store/interfaces/IBillingManager.h"

namespace Tovu::Store {

// The purchase manager. Real-money packages need a platform in-app purchase service, and this machine has
// none: initialising the store reports it unavailable, the manager stays uninitialised (so the store and the
// offers show nothing), and a real-money purchase fails with NotSupportedException. Coin-priced packages are
// bought from the game server alone ("/product/buy"), which needs no platform store.
//
//   resources/BillingManager.json: {"$type": "BillingManager"}
//
// The server client is taken from the service locator (its IApiService entry) when `apiService` is not
// set. Main thread only.
class BillingManager : public Engine::Object, public Services::IBillingManager {
public:
    static constexpr const char* Path = "BillingManager";
    static constexpr const char* kTypeName = "BillingManager";
    static constexpr const char* kNoPlatformStore =
        "BuyProductID FAIL. Not initialized: there is no platform purchase service on this machine";
    static constexpr const char* kNoApiService = "BuyIGCItem: there is no game server client";

    // The purchase service's reasons for a failed initialisation.
    enum class InitializationFailureReason {
        PurchasingUnavailable = 0,
        NoProductsAvailable = 1,
        AppNotKnown = 2
    };

    // ---- Set on the asset (or taken from the service locator).
    std::shared_ptr<Services::API::ApiService> apiService;

    static std::shared_ptr<BillingManager> Load();

    // Sends the tech steps "Init" and "Init success" (or "Init failed"), keeps the package map while not
    // initialised and asks for the store; resolves once asked.
    Engine::Promise<> Init(const std::map<std::string, std::string>& packages) override;
    Engine::Promise<std::vector<Rewards::ClaimedReward>> BuyItem(const std::string& packageId) override;
    // Posts "/product/buy" with the package id; resolves with the reply's rewards (none when it has none).
    Engine::Promise<Rewards::RewardItemList> BuyIGCItem(const std::string& itemId) override;
    bool IsInitialized() const override { return false; }

    // The purchase service's answer that it cannot start: logged and sent as a tech step; the manager stays
    // uninitialised.
    void OnInitializeFailed(InitializationFailureReason reason);

    const std::map<std::string, std::string>& packages() const { return packages_; }
    // The distinct store product ids of the package map, first seen first.
    std::vector<std::string> ProductIds() const;

private:
    void InitializePurchasing();
    std::shared_ptr<Services::API::ApiService> Api() const;

    std::map<std::string, std::string> packages_;
};

// Makes the "BillingManager" asset kind known. Calling again changes nothing.
void RegisterBillingManagerAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Store
