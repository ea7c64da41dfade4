#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/models/UserModel.h"
#include "store/interfaces/ISalesService.h"
#include "store/services/SpecialOffersModel.h"

namespace Tovu::Store {

// The special-offer service: finds the offers of a place in the game, keeps their asset packs in the
// download cache and shows them. The offer popups (the sale popup and the out-of-coins popup) are not part of
// this build: every case in which no popup would open resolves at once as it always does, and a case that
// would open one fails with NotSupportedException.
//
//   resources/SalesService.json: {"$type": "SalesService", "restartEvent": "Events/RestartEvent"} and
//   optionally the resource paths of "model", "userModel" and "uiActionEvent"; Load() fills a model the file
//   leaves out with the shared object of its default path (below).
//
// Main thread only.
class SalesService : public Engine::Object, public Services::ISalesService {
public:
    static constexpr const char* Path = "SalesService";
    static constexpr const char* kTypeName = "SalesService";
    static constexpr const char* kBillingNotInitialized =
        "CheckForSaleOfferPopup: Billing is not initiazlied";
    static constexpr const char* kNoOfferWithName =
        "ShowOfferPopupWithName: Can't find special offer with name: ";
    static constexpr const char* kSalePopupMissing = "The sale popup is not built yet";
    static constexpr const char* kOutOfCoinsPopupMissing = "The out-of-coins popup is not built yet";

    static constexpr const char* kModelPath = "Models/SpecialOffersModel";
    static constexpr const char* kUserModelPath = "Models/UserModel";

    // ---- Set on the asset.
    std::shared_ptr<Store::SpecialOffersModel> model;
    std::shared_ptr<Core::Events::GameEvent> restartEvent;
    // The player; when not set, the shared "Models/UserModel" once its owner has made it (never made here).
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::Events::GameEventArg> uiActionEvent;

    static std::shared_ptr<SalesService> Load();

    // Registers UnregisterFromModelUpdates on the restart channel (once, however often it is called).
    void Init() override;

    // "sales/<bundleId>" of every active offer, in model order.
    std::vector<std::string> GetActiveOffersBundleIds() const;
    std::vector<Store::SpecialOfferData> GetSpecialOfferForLocation(Store::SpecialOfferLocations location,
                                                                    bool activeOnly) override;
    // The active offers of the location whose pack is in the download cache, in model order.
    std::vector<Store::SpecialOfferData> TryGetCachedActiveSales(Store::SpecialOfferLocations location) const;
    // The active offers with a side icon, whatever their locations, whose pack is in the download cache.
    std::vector<SpecialOfferData> TryGetCachedSalesWithIcons() const;
    // The first of TryGetCachedActiveSales(location) with exactly that name.
    std::optional<Store::SpecialOfferData> GetSpecialOfferWithName(
        const std::string& offerName, Store::SpecialOfferLocations location) const;

    // The offer that best covers `missingCoins`: the candidate with the smallest first-reward value (base
    // quantity times multiplier) above it, the earliest on a tie, else the first candidate; none without
    // candidates.
    static std::optional<Store::SpecialOfferData> ChooseOutOfCoinsOffer(
        const std::vector<Store::SpecialOfferData>& candidates, std::int64_t missingCoins);

    Engine::Promise<> ShowOutOfCoinsOffer(Store::SpecialOfferLocations location, bool activeOnly,
                                          long long cost, bool showConnectWithFacebookPopup,
                                          bool skipBundle) override;
    // Caches the packs of all active offers one after another and unloads them; the first failure rejects.
    Engine::Promise<> CacheSaleBundles() override;
    void RegisterToModelUpdates() override;
    void UnregisterFromModelUpdates() override;
    bool IsFollowingModel() const { return following_ != nullptr; }
    Engine::Promise<> ShowOfferPopups(Store::SpecialOfferLocations location) override;
    Engine::Promise<> ShowOfferPopupWithName(const std::string& offerName) override;

private:
    // userModel, or the shared player model once it exists.
    std::shared_ptr<User::UserModel> Player() const;
    void OnModelUpdated(const std::vector<Store::SpecialOfferData>& offers);
    const std::vector<Store::SpecialOfferData>& Offers() const;

    std::shared_ptr<Store::SpecialOffersModel> following_;
    std::shared_ptr<Core::Events::GameEvent> restartRegistered_;
};

// Makes the "SalesService" asset kind (and the kinds it refers to) known. Calling again changes nothing.
void RegisterSalesServiceAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Store
