/*
 * Turns incoming deep links into a waiting campaign code, then trades that code for rewards on the
 * server. Init subscribes to the locator's DeepLinkService; a link then passes IsBonusLink, its
 * query is read, and the code found is kept in bonusCode_ and announced by an event. CollectReward
 * takes the code out of bonusCode_, starts the progress indicator and sends the claim. Its two
 * handlers stop the indicator and settle the returned promise with the rewards, a
 * BonusLinkException or the original failure.
 */
#include "social/services/DeepLinkBonusLinkService.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/analytics/AnalyticsExtensions.h"
#include "core/extensions/GeneralExtensions.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Console.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/messages/CampaignBonusRequest.h"
#include "server/messages/CampaignBonusResponse.h"
#include "server/timers/IProgressIndicatorService.h"
#include "social/interfaces/BonusLinkException.h"

namespace Tovu::Social {

using Campaigns::Exception::BonusLinkException;
using Core::Logger::TovuLogger;
using Rewards::RewardItemList;

namespace {

// The path of an address: after the scheme and authority, up to the query or fragment.
std::string PathOf(const std::string& uri) {
    // The query goes first, so a "://" or a slash inside a parameter cannot be taken for part of
    // the address.
    std::string rest = uri.substr(0, uri.find_first_of("?#"));
    const auto scheme = rest.find("://");
    if (scheme != std::string::npos) {
        const auto pathStart = rest.find('/', scheme + 3);
        rest = pathStart == std::string::npos ? std::string() : rest.substr(pathStart);
    }
    return rest;
}

// The indicator is optional: a lookup that throws gives null here, and the claim goes on without
// it.
std::shared_ptr<Timers::IProgressIndicatorService> Indicator() {
    try {
        return Services::ServiceLocator::TryGetS<Timers::IProgressIndicatorService>();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void RegisterBonusLinkAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has(DeepLinkBonusLinkService::kTypeName)) {
        registry.Register(
            DeepLinkBonusLinkService::kTypeName, [] { return std::make_shared<DeepLinkBonusLinkService>(); },
            [](Engine::Object&, const Engine::JsonValue&) {});
    }
}

std::shared_ptr<DeepLinkBonusLinkService> DeepLinkBonusLinkService::Load() {
    RegisterBonusLinkAssetTypes();
    return Engine::AssetDatabase::Shared().Load<DeepLinkBonusLinkService>(Path);
}

void DeepLinkBonusLinkService::Init() {
    TovuLogger::Log("DeepLinkBonusLinkService: Init");
    // Without this check a second Init would subscribe again, and one link would raise the event
    // twice.
    if (!subscriptions_.Empty()) {
        return;
    }
    auto links = Services::ServiceLocator::TryGetS<Services::DeepLinkService>();
    // Nothing has been subscribed at this point, so a later Init can still succeed once the
    // service is registered.
    if (!links) {
        TovuLogger::Error("DeepLinkBonusLinkService: no deep-link service to listen to");
        return;
    }
    subscriptions_.Add(links->DeepLinkReceivedEvent(), this,
                       &DeepLinkBonusLinkService::OnDeepLinkReceivedEvent);
}

bool DeepLinkBonusLinkService::IsBonusLink(const std::string& uri) {
    const std::string path = PathOf(uri);
    const auto slash = path.rfind('/');
    // "/promo/bonus" gives "bonus", while "/bonus/" gives an empty string because nothing follows
    // its last slash.
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    return last == kBonusSegment;
}

void DeepLinkBonusLinkService::OnDeepLinkReceivedEvent(const std::string& uri) {
    TovuLogger::Log("OnDeepLinkReceivedEvent");
    if (!IsBonusLink(uri)) {
        return;
    }
    // The fragment is cut off so that in "?bonus=summer#top" the value is "summer".
    const auto params = Extensions::GeneralExtensions::ExtractQueryParams(uri.substr(0, uri.find('#')));
    Engine::Console::Info("bonus link received");
    const auto it = params.find(kBonusQueryKey);
    if (it != params.end()) {
        TovuLogger::Log("bonus link received with campaign = " + it->second);
        bonusCode_ = it->second;
    } else {
        bonusCode_.clear();
    }
    // Covers a missing key and an empty value alike. The code is stored before the event is
    // raised, so a handler may call CollectReward at once.
    if (!bonusCode_.empty()) {
        bonusLinkReceived_.Raise();
    }
}

// A set apiService wins over the locator. What is thrown here reaches the caller of CollectReward
// as a rejected promise.
std::shared_ptr<Services::API::ApiService> DeepLinkBonusLinkService::Api() const {
    if (apiService) {
        return apiService;
    }
    auto api = std::dynamic_pointer_cast<Services::API::ApiService>(
        Services::ServiceLocator::Require<Services::IApiService>("server client"));
    if (!api) {
        // The claim is not on the interface: only the game server client can make it.
        throw Engine::InvalidCastException("The service registered as IApiService is not an ApiService");
    }
    return api;
}

Engine::Promise<RewardItemList> DeepLinkBonusLinkService::CollectReward() {
    using Result = Engine::Promise<RewardItemList>;
    if (bonusCode_.empty()) {
        TovuLogger::Log("DeepLinkBonusLinkService: CollectReward no bonus code to collect");
        return Result::Rejected(BonusLinkException(BonusLinkException::NoCampaignErrorCode));
    }
    // Taken before the request starts, so a second call during the claim is rejected instead of
    // sending it again, and a link that arrives meanwhile is not wiped by the outcome. A failed
    // claim does not put the code back.
    const std::string campaign = std::exchange(bonusCode_, std::string());
    TovuLogger::Log("DeepLinkBonusLinkService: CollectReward - " + campaign);

    auto indicator = Indicator();
    if (indicator) {
        indicator->StartIndicator(kIndicatorId);
    }
    // Holds its own reference, so the indicator that was started is the one stopped, whatever the
    // locator holds by then.
    const auto stopIndicator = [indicator] {
        if (indicator) {
            indicator->StopIndicator(kIndicatorId);
        }
    };

    std::shared_ptr<Services::API::ApiService> api;
    Engine::Promise<Services::API::Response::CampaignBonusResponse> claim;
    try {
        api = Api();
    } catch (...) {
        // A missing client becomes a rejected claim, so it runs through the same failure handler
        // as a server error and the indicator is stopped there.
        claim = Engine::Promise<Services::API::Response::CampaignBonusResponse>::Rejected(
            std::current_exception());
    }
    if (api) {
        claim = api->ClaimCampaignBonus(Services::API::Request::CampaignBonusRequest(campaign));
    }

    Result result;
    // The handlers capture copies and not this, so the service may be destroyed while the claim is
    // under way.
    claim.Then(
        [campaign, result, stopIndicator](const Services::API::Response::CampaignBonusResponse& reply) {
            TovuLogger::Log("DeepLinkBonusLinkService: CollectReward - success");
            RewardItemList rewards = reply.rewards.value_or(RewardItemList{});
            // Must come before the std::move below, which empties the list that the event reads.
            Analytics::AnalyticsExtensions::SendAnalyticsEvent(
                Analytics::Events::AnalyticsEventFactory::CreateBonusLinkCollectedEvent(campaign, rewards));
            stopIndicator();
            result.Resolve(std::move(rewards));
        },
        [campaign, result, stopIndicator](const std::exception_ptr& failure) {
            stopIndicator();
            // A bad request is the server's refusal: its code is passed on in a
            // BonusLinkException. Expired and already claimed also send an event; another code,
            // such as 4100, is just passed on.
            if (const auto* refusal = Engine::AsException<Services::API::BadRequestException>(failure)) {
                const int code = refusal->errorCode;
                TovuLogger::Log("DeepLinkBonusLinkService: CollectReward - failed with " +
                                std::to_string(code));
                if (code == BonusLinkException::ExpiredErrorCode) {
                    Analytics::AnalyticsExtensions::SendAnalyticsEvent(
                        Analytics::Events::AnalyticsEventFactory::CreateBonusLinkExpiredEvent(campaign));
                } else if (code == BonusLinkException::AlreadyClaimedErrorCode) {
                    Analytics::AnalyticsExtensions::SendAnalyticsEvent(
                        Analytics::Events::AnalyticsEventFactory::CreateBonusLinkAlreadyCollectedEvent(
                            campaign));
                }
                result.Reject(BonusLinkException(code));
                return;
            }
            TovuLogger::Error(failure, "Failed claiming campaign " + campaign);
            // Other failures keep their original type, so the caller can tell them from a refusal.
            result.Reject(failure);
        });
    return result;
}

}  // namespace Tovu::Social
