#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "server/messages/ApiMessagesFwd.h"

namespace Tovu::Services::API {

class ApiParser;

namespace Detail {

// The parser as a template sees it, so that the table names it without its JSON machinery: the records stay
// declared only until a file builds a body or reads a reply, and that file includes the parser and the
// records (server/messages/ApiOperationRecords.h).
template <class>
struct ParserOf {
    using type = ApiParser;
};

}  // namespace Detail

// The argument of the operations that take none.
struct NoRequest {};

// What the API client needs to know of one operation. Every operation is a POST to `path` (appended to the
// server's base address as it stands; paths are case-sensitive: "/user/Refresh" and "/user/refresh" are two
// operations). An operation without a body sends no content, whatever its argument.
struct ApiOperationInfo {
    std::string_view name;  // the ApiService operation
    std::string_view path;
    bool hasBody = false;
    std::string_view requestType;  // "NoRequest" for the operations without an argument
    std::string_view replyType;
    std::string_view eventName;  // the response event raised with the parsed reply
    std::string_view logLine;    // the information line written before sending; empty for most
};

template <class TRequest, class TReply>
struct ApiOperation {
    using Request = TRequest;
    using Reply = TReply;

    ApiOperationInfo info;

    // The content to send: the request's JSON, or none for an operation without a body.
    std::optional<std::string> Body(const TRequest& request) const {
        if constexpr (std::is_same_v<TRequest, NoRequest>) {
            return std::nullopt;
        } else {
            if (!info.hasBody) {
                return std::nullopt;
            }
            return Detail::ParserOf<TRequest>::type::ToJson(request);
        }
    }
    // The reply read from a success body (Engine::JsonParseError when it does not fit).
    TReply ParseReply(std::string_view text) const {
        return Detail::ParserOf<TReply>::type::template Parse<TReply>(text);
    }
};

namespace Operations {

using namespace Request;
using namespace Response;

// In the declaration order of the API client.
inline constexpr ApiOperation<FacebookLoginRequest, LoginResponse> LoginFacebookUser{
    {"LoginFacebookUser", "/login/facebook", true, "FacebookLoginRequest", "LoginResponse",
     "LoginResponseEvent", "APIService: LoginFacebookUser"}};
inline constexpr ApiOperation<LoginRequest, LoginResponse> LoginGuestUser{
    {"LoginGuestUser", "/login/guest", true, "LoginRequest", "LoginResponse", "LoginResponseEvent",
     "APIService: LoginGuestUser"}};
inline constexpr ApiOperation<AppleLoginRequest, LoginResponse> LoginAppleUser{
    {"LoginAppleUser", "/login/apple", true, "AppleLoginRequest", "LoginResponse", "LoginResponseEvent",
     "APIService: LoginAppleUser"}};
inline constexpr ApiOperation<FacebookLoginRequest, LinkWithFacebookResponse> LinkWithFacebook{
    {"LinkWithFacebook", "/login/link/facebook", true, "FacebookLoginRequest", "LinkWithFacebookResponse",
     "LinkWithFacebookResponseEvent", ""}};
inline constexpr ApiOperation<Slot::SpinRequest, Slot::Response::SpinResponseData> Spin{
    {"Spin", "/spin", true, "SpinRequest", "SpinResponseData", "SpinResponseEvent", ""}};
inline constexpr ApiOperation<Covel::BuildRequest, Covel::BuildResponse> Build{
    {"Build", "/build", true, "BuildRequest", "BuildResponse", "BuildResponseEvent", "APIService: Build"}};
inline constexpr ApiOperation<Store::BuyIAPRequest, BuyIAPResponse> Buy{
    {"Buy", "/store/buy", true, "BuyIAPRequest", "BuyIAPResponse", "OnBuyResponseEvent", "APIService: Buy"}};
inline constexpr ApiOperation<AttackChangeRequest, AttackChangeResponse> AttackChange{
    {"AttackChange", "/attack/change", true, "AttackChangeRequest", "AttackChangeResponse",
     "AttackChangeResponseEvent", ""}};
inline constexpr ApiOperation<ActionRequest, AttackResponse> Attack{
    {"Attack", "/attack", true, "ActionRequest", "AttackResponse", "AttackResponseEvent", ""}};
inline constexpr ApiOperation<NoRequest, LootResponse> Loot{
    {"Loot", "/loot", false, "NoRequest", "LootResponse", "LootResponseEvent", ""}};
inline constexpr ApiOperation<NoRequest, RefreshPlayerResponse> GetPlayer{
    {"GetPlayer", "/user/Refresh", false, "NoRequest", "RefreshPlayerResponse", "GetPlayerResponseEvent",
     "APIService: GetPlayer"}};
inline constexpr ApiOperation<NoRequest, RefreshPlayerResponse> RefreshPlayer{
    {"RefreshPlayer", "/user/refresh", false, "NoRequest", "RefreshPlayerResponse",
     "RefreshPlayerResponseEvent", "APIService: RefreshPlayer"}};
inline constexpr ApiOperation<Social::CollectGiftsRequest, Social::CollectGiftsResponse> CollectGifts{
    {"CollectGifts", "/gifts/collect", true, "CollectGiftsRequest", "CollectGiftsResponse",
     "CollectGiftsResponseEvent", ""}};
inline constexpr ApiOperation<BuyIGCRequest, BuyIGCResponse> BuyIGCProduct{
    {"BuyIGCProduct", "/product/buy", true, "BuyIGCRequest", "BuyIGCResponse", "BuyCardPackResponseEvent",
     ""}};
inline constexpr ApiOperation<Collectibles::PackUnpackRequest, Collectibles::PackUnpackResponse> PackUnpack{
    {"PackUnpack", "/collectibles/pack/unpack", true, "PackUnpackRequest", "PackUnpackResponse",
     "PackUnpackResponseEvent", ""}};
inline constexpr ApiOperation<Collectibles::SellCardRequest, Collectibles::SellCardResponse> SellCard{
    {"SellCard", "/collectibles/card/sell", true, "SellCardRequest", "SellCardResponse",
     "SellCardResponseEvent", ""}};
inline constexpr ApiOperation<Social::CollectDailyGiftsRequest, Social::CollectDailyGiftsResponse>
    CollectDailyGifts{{"CollectDailyGifts", "/dailyGifts/collect", true, "CollectDailyGiftsRequest",
                       "CollectDailyGiftsResponse", "CollectDailyGiftsResponseEvent", ""}};
inline constexpr ApiOperation<Social::ReferentCollectRequest, Social::ReferentCollectResponse>
    CollectReferentReward{{"CollectReferentReward", "/referrer/referent/collect", false,
                           "ReferentCollectRequest", "ReferentCollectResponse",
                           "ReferentCollectResponseEvent", ""}};
inline constexpr ApiOperation<Social::SendGiftsRequest, Social::SendGiftsResponse> SendGifts{
    {"SendGifts", "/gifts/send", true, "SendGiftsRequest", "SendGiftsResponse", "SendGiftsResponseEvent",
     ""}};
inline constexpr ApiOperation<NoRequest, MapCollectResponse> CollectMapBonus{
    {"CollectMapBonus", "/claim/dailyIncome", false, "NoRequest", "MapCollectResponse",
     "MapCollectResponseEvent", ""}};
inline constexpr ApiOperation<Rewards::ClaimRewardsRequest, Rewards::ClaimRewardsResponse> ClaimRewards{
    {"ClaimRewards", "/rewards/claim", true, "ClaimRewardsRequest", "ClaimRewardsResponse",
     "ClaimRewardsResponseEvent", ""}};
inline constexpr ApiOperation<ReferrerLinkRequest, LinkReferrerResponse> LinkReferrer{
    {"LinkReferrer", "/referrer/link", true, "ReferrerLinkRequest", "LinkReferrerResponse",
     "OnLinkReferrerEvent", ""}};
inline constexpr ApiOperation<Notifications::LinkRegistrationTokenRequest,
                              Notifications::LinkRegistrationTokenResponse>
    LinkRegistrationToken{{"LinkRegistrationToken", "/user/registrationToken/link", true,
                           "LinkRegistrationTokenRequest", "LinkRegistrationTokenResponse",
                           "OnLinkRegistrationTokenEvent", ""}};
inline constexpr ApiOperation<User::EditUserProfileRequest, User::EditUserProfileResponse> EditUserProfile{
    {"EditUserProfile", "/user/edit", true, "EditUserProfileRequest", "EditUserProfileResponse",
     "EditUserProfileResponseEvent", ""}};
inline constexpr ApiOperation<Notifications::UpdateNotificationSettingsRequest,
                              Notifications::UpdateNotificationSettingsResponse>
    UpdateNotificationSettings{{"UpdateNotificationSettings", "/settings/notifications/update", true,
                                "UpdateNotificationSettingsRequest", "UpdateNotificationSettingsResponse",
                                "NotificationsSettingsUpdateEvent", ""}};
inline constexpr ApiOperation<CampaignBonusRequest, CampaignBonusResponse> ClaimCampaignBonus{
    {"ClaimCampaignBonus", "/campaign/claim", true, "CampaignBonusRequest", "CampaignBonusResponse",
     "CampaignBonusClaimEvent", ""}};

}  // namespace Operations

// Calls f(operation) for each of the 26 operations, in declaration order.
template <class F>
void ForEachApiOperation(F&& f) {
    using namespace Operations;
    f(LoginFacebookUser);
    f(LoginGuestUser);
    f(LoginAppleUser);
    f(LinkWithFacebook);
    f(Spin);
    f(Build);
    f(Buy);
    f(AttackChange);
    f(Attack);
    f(Loot);
    f(GetPlayer);
    f(RefreshPlayer);
    f(CollectGifts);
    f(BuyIGCProduct);
    f(PackUnpack);
    f(SellCard);
    f(CollectDailyGifts);
    f(CollectReferentReward);
    f(SendGifts);
    f(CollectMapBonus);
    f(ClaimRewards);
    f(LinkReferrer);
    f(LinkRegistrationToken);
    f(EditUserProfile);
    f(UpdateNotificationSettings);
    f(ClaimCampaignBonus);
}

inline constexpr std::size_t kApiOperationCount = 26;

// The facts of every operation, in declaration order.
inline constexpr std::array<ApiOperationInfo, kApiOperationCount> kApiOperations = {
    Operations::LoginFacebookUser.info,
    Operations::LoginGuestUser.info,
    Operations::LoginAppleUser.info,
    Operations::LinkWithFacebook.info,
    Operations::Spin.info,
    Operations::Build.info,
    Operations::Buy.info,
    Operations::AttackChange.info,
    Operations::Attack.info,
    Operations::Loot.info,
    Operations::GetPlayer.info,
    Operations::RefreshPlayer.info,
    Operations::CollectGifts.info,
    Operations::BuyIGCProduct.info,
    Operations::PackUnpack.info,
    Operations::SellCard.info,
    Operations::CollectDailyGifts.info,
    Operations::CollectReferentReward.info,
    Operations::SendGifts.info,
    Operations::CollectMapBonus.info,
    Operations::ClaimRewards.info,
    Operations::LinkReferrer.info,
    Operations::LinkRegistrationToken.info,
    Operations::EditUserProfile.info,
    Operations::UpdateNotificationSettings.info,
    Operations::ClaimCampaignBonus.info,
};

}  // namespace Tovu::Services::API
