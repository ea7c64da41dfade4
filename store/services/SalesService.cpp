/*
 * Filters the offers held in the model by place, time and cached pack, and decides from the result
 * which popup would be due. CacheSaleBundles fills the download cache that the popup queries
 * depend on, so an offer stays out of them until its pack has arrived. RegisterToModelUpdates
 * repeats the caching on each change of the model, and Init ties the end of that to the restart
 * channel. The popup methods finish by resolving when nothing is to be shown and by rejecting when
 * a popup would open.
 */
#include "store/services/SalesService.h"

#include <limits>
#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "engine/data/PathValidator.h"
#include "engine/time/Time.h"
#include "server/analytics/TechSteps.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"
#include "store/interfaces/IBillingManager.h"

namespace Tovu::Store {

using Services::IBillingManager;
using Services::ServiceLocator;

using Core::Logger::TovuLogger;
using Engine::Promise;
using Store::SpecialOfferData;
using Store::SpecialOfferLocations;

namespace {

void ReadServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    // The cast holds because this reader is registered together with the factory that makes a
    // SalesService.
    auto& service = static_cast<SalesService&>(asset);
    service.model = Engine::AssetReference::Read<Store::SpecialOffersModel>(json, "model");
    service.restartEvent = Engine::AssetReference::Read<Core::Events::GameEvent>(json, "restartEvent");
    service.userModel = Engine::AssetReference::Read<User::UserModel>(json, "userModel");
    service.uiActionEvent = Engine::AssetReference::Read<Core::Events::GameEventArg>(json, "uiActionEvent");
}

// Only the first reward counts towards an offer's worth; later ones are ignored. A missing or null
// first reward gives 0, which never covers a shortfall of zero or more.
std::int64_t FirstRewardValue(const SpecialOfferData& offer) {
    if (offer.rewards.empty() || !offer.rewards.front()) {
        return 0;
    }
    const auto& reward = *offer.rewards.front();
    return reward.baseQuantity * static_cast<std::int64_t>(reward.multiplier);
}

}  // namespace

std::shared_ptr<User::UserModel> SalesService::Player() const {
    // The shared model is looked up on each call and not stored, so a player model created after
    // Load is still found.
    return userModel ? userModel : Engine::AssetReference::IfPresent<User::UserModel>(kUserModelPath);
}

void RegisterSalesServiceAssetTypes(Engine::AssetTypeRegistry& registry) {
    // One kind stands for its whole group: if "GameEvent" is known, the event kinds are taken as
    // registered. The kinds that the service refers to come before the service itself.
    if (!registry.Has("GameEvent")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has("SpecialOffersModel")) {
        Core::RegisterVarType<Store::SpecialOffersModel>(registry, "SpecialOffersModel");
    }
    if (!registry.Has(SalesService::kTypeName)) {
        registry.Register(
            SalesService::kTypeName, [] { return std::make_shared<SalesService>(); }, ReadServiceAsset);
    }
}

std::shared_ptr<SalesService> SalesService::Load() {
    RegisterSalesServiceAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<SalesService>(Path);
    if (!service) {
        return nullptr;
    }
    if (!service->model) {
        service->model = Engine::AssetReference::Shared<Store::SpecialOffersModel>(kModelPath);
    }
    // This can leave the player unset when the shared model does not exist yet. That is no
    // failure, as Player() looks again later.
    if (!service->userModel) {
        service->userModel = Engine::AssetReference::IfPresent<User::UserModel>(kUserModelPath);
    }
    return service;
}

void SalesService::Init() {
    // Remembering the channel keeps a second Init from adding the same listener twice. Without a
    // restart channel there is nothing to register on.
    if (!restartEvent || restartRegistered_ == restartEvent) {
        return;
    }
    restartEvent->RegisterListener(this, &SalesService::UnregisterFromModelUpdates);
    restartRegistered_ = restartEvent;
}

const std::vector<SpecialOfferData>& SalesService::Offers() const {
    // The function returns a reference, so the empty list must outlive the call. With no model,
    // callers simply loop over nothing.
    static const std::vector<SpecialOfferData> kNone;
    return model ? model->value : kNone;
}

std::vector<std::string> SalesService::GetActiveOffersBundleIds() const {
    // The time is read once, so all offers are judged at the same moment even if one expires
    // during the loop.
    const auto now = Engine::Time::UtcNow();
    std::vector<std::string> ids;
    for (const auto& offer : Offers()) {
        if (offer.IsActive(now)) {
            ids.push_back(*offer.FullBundleId());
        }
    }
    return ids;
}

std::vector<SpecialOfferData> SalesService::GetSpecialOfferForLocation(SpecialOfferLocations location,
                                                                       bool activeOnly) {
    const auto now = Engine::Time::UtcNow();
    std::vector<SpecialOfferData> found;
    for (const auto& offer : Offers()) {
        // With activeOnly false, offers outside their active time are returned too, so callers
        // must check the time themselves before showing one.
        if (offer.HasLocation(location) && (!activeOnly || offer.IsActive(now))) {
            found.push_back(offer);
        }
    }
    return found;
}

std::vector<SpecialOfferData> SalesService::TryGetCachedActiveSales(SpecialOfferLocations location) const {
    const auto now = Engine::Time::UtcNow();
    std::vector<SpecialOfferData> found;
    for (const auto& offer : Offers()) {
        // The cache is asked last, and so just for offers that already match the place and the
        // time.
        if (offer.HasLocation(location) && offer.IsActive(now) &&
            Assets::AssetLoader::IsBundleCached(*offer.FullBundleId())) {
            found.push_back(offer);
        }
    }
    return found;
}

std::vector<SpecialOfferData> SalesService::TryGetCachedSalesWithIcons() const {
    const auto now = Engine::Time::UtcNow();
    std::vector<SpecialOfferData> found;
    for (const auto& offer : Offers()) {
        if (offer.hasIconIndicator && offer.IsActive(now) &&
            Assets::AssetLoader::IsBundleCached(*offer.FullBundleId())) {
            found.push_back(offer);
        }
    }
    return found;
}

std::optional<SpecialOfferData> SalesService::GetSpecialOfferWithName(const std::string& offerName,
                                                                      SpecialOfferLocations location) const {
    // The list is a temporary holding copies of the offers, so moving one out leaves the model
    // untouched.
    for (auto& offer : TryGetCachedActiveSales(location)) {
        if (offer.name == offerName) {
            return std::move(offer);
        }
    }
    return std::nullopt;
}

std::optional<SpecialOfferData> SalesService::ChooseOutOfCoinsOffer(
    const std::vector<SpecialOfferData>& candidates, std::int64_t missingCoins) {
    if (candidates.empty()) {
        return std::nullopt;
    }
    // The first candidate is the fallback when no offer is worth more than the missing coins.
    const SpecialOfferData* choice = &candidates.front();
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const auto& candidate : candidates) {
        const std::int64_t value = FirstRewardValue(candidate);
        // Both comparisons are strict. With 500 missing and values 400, 1000, 600 and 600, the
        // choice goes from the first to the 1000 and then to the earlier 600; the later 600 is not
        // smaller and changes nothing. A value of exactly 500 would not count as covering.
        if (value > missingCoins && value < best) {
            choice = &candidate;
            best = value;
        }
    }
    return *choice;
}

Promise<> SalesService::ShowOutOfCoinsOffer(SpecialOfferLocations location, bool activeOnly, long long cost,
                                            bool /*showConnectWithFacebookPopup*/, bool skipBundle) {
    const auto player = Player();
    // Without a player or a gold balance the player counts as having 0, so the full cost is
    // missing. A cost of 1000 with 300 gold leaves 700.
    const std::int64_t gold = player && player->gold ? player->gold->value : 0;
    const auto offer = ChooseOutOfCoinsOffer(GetSpecialOfferForLocation(location, activeOnly),
                                             static_cast<std::int64_t>(cost) - gold);
    // The test for an offer must come first, since the later ones dereference it. The active check
    // is repeated because activeOnly may be false. Both outcomes reject; the flag only selects
    // which popup the message names, and skipBundle always selects the out-of-coins one.
    const bool salePopup = offer && !skipBundle && offer->IsActive(Engine::Time::UtcNow()) &&
                           Assets::AssetLoader::IsBundleCached(*offer->FullBundleId());
    return Promise<>::Rejected(
        Engine::NotSupportedException(salePopup ? kSalePopupMissing : kOutOfCoinsPopupMissing));
}

Promise<> SalesService::CacheSaleBundles() {
    // Pack ids come from the server and become cache paths: only well-formed ones are fetched.
    std::vector<std::string> ids;
    // A malformed id is logged and left out, so it does not keep the other packs from being
    // cached.
    for (auto& id : GetActiveOffersBundleIds()) {
        if (Engine::PathValidator::IsValid(id)) {
            ids.push_back(std::move(id));
        } else {
            TovuLogger::Error("Skipping an offer pack with an invalid name: " + id);
        }
    }
    return Assets::CovelAssetsService::CacheBundlesInSequence(&ids, true);
}

void SalesService::OnModelUpdated(const std::vector<SpecialOfferData>& /*offers*/) {
    // The list passed in is not used, because CacheSaleBundles reads the model again. Nobody
    // receives this promise, so a failure has to be logged here or it would go unnoticed.
    CacheSaleBundles().Catch([](const std::exception_ptr& e) {
        TovuLogger::Error(e, std::string("Caching the offer packs failed"));
    });
}

void SalesService::RegisterToModelUpdates() {
    // Dropping the earlier subscription first means that repeated calls leave one listener, not
    // several, and that a changed model is followed in place of the old one.
    UnregisterFromModelUpdates();
    if (model) {
        // The followed model is kept apart from the public field, so the listener can be removed
        // from the right object even after that field has been reassigned.
        following_ = model;
        following_->Updated.Add(this, &SalesService::OnModelUpdated);
    }
}

void SalesService::UnregisterFromModelUpdates() {
    // Calling this while nothing is followed does nothing, which lets the restart channel and
    // RegisterToModelUpdates call it freely. The listener is removed before the reset, as the
    // reset may release the last reference.
    if (following_) {
        following_->Updated.Remove(this, &SalesService::OnModelUpdated);
        following_.reset();
    }
}

Promise<> SalesService::ShowOfferPopups(SpecialOfferLocations location) {
    const auto billing = ServiceLocator::TryGetS<IBillingManager>();
    // Billing is checked before the offers, so this step is sent even when there is nothing to
    // show. With BillingManager in the locator the method ends here, since its IsInitialized
    // returns false.
    if (!billing || !billing->IsInitialized()) {
        Analytics::TechSteps::Send(kTypeName, kBillingNotInitialized);
        return Promise<>::Resolved();
    }
    if (TryGetCachedActiveSales(location).empty()) {
        return Promise<>::Resolved();
    }
    return Promise<>::Rejected(Engine::NotSupportedException(kSalePopupMissing));
}

Promise<> SalesService::ShowOfferPopupWithName(const std::string& offerName) {
    // The search covers the entry location alone: an offer of that name elsewhere, or one that is
    // inactive or not yet cached, counts as not found. That case is logged and still resolves.
    // Unlike ShowOfferPopups, this method does not ask whether billing is ready.
    if (!GetSpecialOfferWithName(offerName, SpecialOfferLocations::Entry)) {
        TovuLogger::Error(kNoOfferWithName + offerName);
        return Promise<>::Resolved();
    }
    return Promise<>::Rejected(Engine::NotSupportedException(kSalePopupMissing));
}

}  // namespace Tovu::Store
