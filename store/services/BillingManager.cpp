/*
 * Offers two ways to buy that share no state: real-money purchases, which are refused at once, and
 * coin purchases, which go to the game server. Init stores the package map, InitializePurchasing
 * logs its distinct products, and OnInitializeFailed then reports that no store is available. As
 * IsInitialized stays false, every Init call replaces the map and repeats the report. Neither
 * purchase method reads the map or needs Init to have run.
 */
#include "store/services/BillingManager.h"

#include <algorithm>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "server/analytics/TechSteps.h"
#include "server/messages/BuyIGCRequest.h"
#include "server/messages/BuyIGCResponse.h"

namespace Tovu::Store {

using Services::IApiService;
using Services::ServiceLocator;
namespace API = Services::API;

using Analytics::TechSteps;
using Core::Logger::TovuLogger;
using Engine::Promise;

namespace {

std::string ReasonName(BillingManager::InitializationFailureReason reason) {
    switch (reason) {
        case BillingManager::InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case BillingManager::InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case BillingManager::InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached for a number outside the enum, which is then given as digits: a value of 7 reads
    // "7". Leaving out a default label lets the compiler warn when a new reason has no case.
    return std::to_string(static_cast<int>(reason));
}

}  // namespace

void RegisterBillingManagerAssetTypes(Engine::AssetTypeRegistry& registry) {
    // The check makes repeated calls harmless. The reader passed below is empty, so a loaded
    // manager starts with no apiService and Api() turns to the locator.
    if (!registry.Has(BillingManager::kTypeName)) {
        registry.Register(
            BillingManager::kTypeName, [] { return std::make_shared<BillingManager>(); },
            [](Engine::Object&, const Engine::JsonValue&) {});
    }
}

std::shared_ptr<BillingManager> BillingManager::Load() {
    // The kind must be registered before the database is asked to build an object of it.
    RegisterBillingManagerAssetTypes();
    return Engine::AssetDatabase::Shared().Load<BillingManager>(Path);
}

std::vector<std::string> BillingManager::ProductIds() const {
    std::vector<std::string> ids;
    // The map is walked in order of package id, so "first seen" follows the sorted ids and not the
    // order of the server's catalogue.
    for (const auto& [package, product] : packages_) {
        if (std::find(ids.begin(), ids.end(), product) == ids.end()) {
            ids.push_back(product);
        }
    }
    return ids;
}

Promise<> BillingManager::Init(const std::map<std::string, std::string>& packages) {
    // Anything thrown while starting becomes a rejected promise, so callers have one place to
    // handle failure.
    try {
        TechSteps::Send(kTypeName, "Init");
        TovuLogger::Log("Initialising Billing Service");
        if (!IsInitialized()) {
            // The map must be stored first, because InitializePurchasing reads it through
            // ProductIds.
            packages_ = packages;
            InitializePurchasing();
        }
        // This step is sent even though the store was reported unavailable: OnInitializeFailed
        // returns normally, and success here means that the store has been asked.
        TechSteps::Send(kTypeName, "Init success");
        return Promise<>::Resolved();
    } catch (...) {
        const auto failure = std::current_exception();
        TechSteps::Send(kTypeName, "Init failed");
        TovuLogger::Error(failure, std::string("Initialising the billing service failed"));
        return Promise<>::Rejected(failure);
    }
}

void BillingManager::InitializePurchasing() {
    if (IsInitialized()) {
        return;
    }
    for (const auto& id : ProductIds()) {
        TovuLogger::Log("Adding product: " + id);
    }
    // No platform purchase service exists here to hand the products to; it is reported as a store would.
    OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
}

void BillingManager::OnInitializeFailed(InitializationFailureReason reason) {
    const std::string text = "OnInitializeFailed InitializationFailureReason:" + ReasonName(reason);
    TovuLogger::Error(text);
    TechSteps::Send(kTypeName, text);
}

Promise<std::vector<Rewards::ClaimedReward>> BillingManager::BuyItem(const std::string& packageId) {
    return Promise<std::vector<Rewards::ClaimedReward>>::Rejected(
        Engine::NotSupportedException(std::string(kNoPlatformStore) + " (package " + packageId + ")"));
}

std::shared_ptr<API::ApiService> BillingManager::Api() const {
    if (apiService) {
        return apiService;
    }
    // The result is null when the locator has no entry or holds another kind of IApiService.
    // BuyIGCItem turns that into a rejection.
    return std::dynamic_pointer_cast<API::ApiService>(ServiceLocator::TryGetS<IApiService>());
}

Promise<Rewards::RewardItemList> BillingManager::BuyIGCItem(const std::string& itemId) {
    const auto api = Api();
    if (!api) {
        return Promise<Rewards::RewardItemList>::Rejected(Engine::InvalidOperationException(kNoApiService));
    }
    // A reply without rewards resolves with an empty list. A failed request skips this step and
    // rejects the returned promise.
    return api->BuyIGCProduct(API::Request::BuyIGCRequest(itemId))
        .Then([](const API::Response::BuyIGCResponse& r) {
            return r.rewards.value_or(Rewards::RewardItemList{});
        });
}

}  // namespace Tovu::Store
