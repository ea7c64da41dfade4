#include "slot/rewards/RewardsService.h"

#include <exception>
#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "server/data/RewardTypes.h"
#include "server/messages/ClaimRewardsRequest.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/PackType.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "server/shared/SharedAssets.h"
#include "slot/rewards/RewardExtensions.h"

namespace Tovu::Rewards {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Services::ServiceLocator;

namespace {

using ClaimReply = ClaimRewardsResponse;

void ReadRewardsServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<RewardsService&>(asset);
    service.claimableRewardsModel =
        Engine::AssetReference::Read<ClaimableRewardsListModel>(json, "claimableRewardsModel");
    const Engine::JsonValue* map = Engine::Detail::FindMember(json, "typeToTemplateMap");
    if (map != nullptr && map->is_object()) {
        auto table = std::make_shared<RewardsTypeToTemplateMap>();
        RewardsTypeToTemplateMap::Read(*map, *table);
        service.typeToTemplateMap = std::move(table);
    } else if (map != nullptr && map->is_string()) {
        service.typeToTemplateMap =
            Engine::AssetDatabase::Shared().Load<RewardsTypeToTemplateMap>(map->get<std::string>());
    } else if (map != nullptr && !map->is_null()) {
        throw Engine::JsonParseError("typeToTemplateMap",
                                     "expected a template map or the resource path of one");
    }
    if (const auto* delay = Engine::Detail::FindMember(json, "rewardCollectDelay")) {
        Engine::ReadJson(*delay, service.rewardCollectDelay);
    }
    if (const auto* scale = Engine::Detail::FindMember(json, "collectAnimationTimeScale")) {
        Engine::ReadJson(*scale, service.collectAnimationTimeScale);
    }
}

// The locator's service for a field left unset. A service of another type under that name is logged and
// leaves the field unset, so only what needs it fails.
template <class T>
void TakeFromLocatorIfUnset(std::shared_ptr<T>& field) {
    if (field) {
        return;
    }
    try {
        field = ServiceLocator::TryGetS<T>();
    } catch (...) {
        TovuLogger::Error(std::current_exception());
    }
}

template <class T>
T& Needed(const std::shared_ptr<T>& service, const char* what) {
    if (!service) {
        ServiceLocator::ThrowNotRegistered(what);
    }
    return *service;
}

RewardTemplateType TemplateTypeOf(const RewardItem& item, bool explode) {
    if (const auto* pack = dynamic_cast<const Collectibles::PackRewardItem*>(&item)) {
        if (pack->packType == Collectibles::PackType::Large) {
            return RewardTemplateType::CardPackLarge;
        }
        if (pack->packType == Collectibles::PackType::Medium) {
            return RewardTemplateType::CardPackMedium;
        }
        if (pack->packType == Collectibles::PackType::Small) {
            return RewardTemplateType::CardPackSmall;
        }
        throw TovuException(RewardsService::kPackTypeNotSupported + pack->packType);
    }
    if (dynamic_cast<const Collectibles::TokenRewardItem*>(&item) != nullptr) {
        return RewardTemplateType::Token;
    }
    if (item.type == RewardTypes::Spins) {
        return explode ? RewardTemplateType::ExplodeSpin : RewardTemplateType::Spin;
    }
    if (item.type == RewardTypes::Gold) {
        return explode ? RewardTemplateType::ExplodeGold : RewardTemplateType::Gold;
    }
    throw TovuException(RewardsService::kRewardTypeNotSupported + item.type);
}

}  // namespace

void RegisterRewardsServiceAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("ClaimableRewardsListModel")) {
        Core::RegisterVarType<ClaimableRewardsListModel>(registry, "ClaimableRewardsListModel");
    }
    RegisterRewardsTypeToTemplateMapAssetType(registry);
    if (!registry.Has(RewardsService::kTypeName)) {
        registry.Register(
            RewardsService::kTypeName, [] { return std::make_shared<RewardsService>(); },
            ReadRewardsServiceAsset);
    }
}

std::shared_ptr<RewardsService> RewardsService::Load() {
    RegisterRewardsServiceAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<RewardsService>(Path);
    if (!service) {
        return nullptr;
    }
    if (!service->claimableRewardsModel) {
        service->claimableRewardsModel =
            Engine::AssetReference::Shared<ClaimableRewardsListModel>(kClaimableRewardsPath);
    }
    if (!service->typeToTemplateMap) {
        service->typeToTemplateMap = std::make_shared<RewardsTypeToTemplateMap>();
    }
    if (!service->userModel) {
        service->userModel = Services::SharedAssets::User();
    }
    if (!service->screenState) {
        service->screenState = Services::SharedAssets::ScreenState();
    }
    return service;
}

void RewardsService::Init() {
    highlightedItems = {};
    visibleRewardTargets = {};
    if (!apiService) {
        try {
            apiService = std::dynamic_pointer_cast<Services::API::ApiService>(
                ServiceLocator::TryGetS<Services::IApiService>());
        } catch (...) {
            TovuLogger::Error(std::current_exception());
        }
    }
    TakeFromLocatorIfUnset(indicatorService);
    TakeFromLocatorIfUnset(soundService);
}

// ---------------------------------------------------------------------------------------------------------
// Claiming

Engine::Promise<RewardItemList> RewardsService::ClaimRewards(const std::string& claimToken) {
    Engine::Promise<RewardItemList> result;
    std::shared_ptr<Timers::IProgressIndicatorService> started;
    Engine::Promise<ClaimReply> claim;
    try {
        Needed(indicatorService, "progress indicator service").StartIndicator(kIndicatorId);
        started = indicatorService;
        claim = Needed(apiService, "server client").ClaimRewards(ClaimRewardsRequest(claimToken));
    } catch (...) {
        claim = Engine::Promise<ClaimReply>::Rejected(std::current_exception());
    }
    // The server client raises its reply event (the state manager writes the models there) before it
    // resolves `claim`, so the caller's handlers find the models holding the reply.
    const auto fail = [result](const std::exception_ptr& failure) {
        TovuLogger::Error(failure);
        result.Reject(failure);
    };
    claim
        .Then(
            [result, fail](const ClaimReply& reply) {
                if (!reply.claimedRewards) {
                    fail(std::make_exception_ptr(TovuException(kNoClaimedRewards)));
                    return;
                }
                RewardItemList rewards;
                rewards.reserve(reply.claimedRewards->size());
                for (const ClaimedReward& claimed : *reply.claimedRewards) {
                    if (claimed.reward) {
                        rewards.push_back(claimed.reward);
                    }
                }
                result.Resolve(std::move(rewards));
            },
            fail)
        .Finally([started] {
            if (started) {
                started->StopIndicator(kIndicatorId);
            }
        })
        .Done();
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Lookups

const std::vector<ClaimableRewards>* RewardsService::Claimable() const {
    return claimableRewardsModel ? &claimableRewardsModel->value : nullptr;
}

std::string RewardsService::GetClaimToken(const std::string& claimSource) const {
    const auto entry = GetBySource(claimSource);
    return entry ? entry->claimToken : std::string();
}

std::optional<RewardItemList> RewardsService::GetRewardsForClaimSource(const std::string& claimSource) const {
    auto entry = GetBySource(claimSource);
    if (!entry) {
        return std::nullopt;
    }
    return std::move(entry->rewards);
}

std::vector<std::string> RewardsService::GetAllClaimedTokens(const std::string& claimSource) const {
    std::vector<std::string> tokens;
    if (const auto* list = Claimable()) {
        for (const ClaimableRewards& entry :
             RewardExtensions::GetClaimableRewardsBySource(*list, {claimSource})) {
            tokens.push_back(entry.claimToken);
        }
    }
    return tokens;
}

std::optional<ClaimableRewards> RewardsService::GetBySource(const std::string& claimSource) const {
    const auto* list = Claimable();
    return list ? RewardExtensions::GetClaimableRewardBySource(*list, claimSource) : std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------
// Templates and sounds

std::string RewardsService::GetRewardTemplate(const RewardItem& item, bool explode) const {
    return GetRewardTemplate(TemplateTypeOf(item, explode));
}

std::string RewardsService::GetRewardTemplate(RewardTemplateType kind) const {
    return typeToTemplateMap ? typeToTemplateMap->GetTemplateFromType(kind).value_or(std::string())
                             : std::string();
}

std::string RewardsService::GetResourcePathFromType(const std::string& collectType) const {
    return typeToTemplateMap
               ? typeToTemplateMap->GetAnimationResourcePath(collectType).value_or(std::string())
               : std::string();
}

void RewardsService::PlayRewardSound(const std::string& collectType) {
    if (!typeToTemplateMap || !soundService) {
        return;
    }
    const auto soundId = typeToTemplateMap->GetSoundId(collectType);
    if (soundId && !soundId->empty()) {
        soundService->Play(*soundId, 1.f, 1.f, false, 0.f);
    }
}

}  // namespace Tovu::Rewards
