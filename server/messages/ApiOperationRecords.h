/*
 * Gathers the complete records behind the operation table and declares 23 explicit instantiations
 * of ApiParser::Parse, one for each distinct reply type. ApiOperation::ParseReply reaches these
 * through Detail::ParserOf, so a caller with this header can use the typed operations directly.
 * There are fewer declarations than the 26 operations because the three logins share one reply and
 * the two player refreshes share another. Each declaration that is used needs one matching
 * instantiation definition in the program, or the link fails.
 */
#pragma once

// The operation table with every request and reply record complete, the parser, and the declarations of the
// reply readings compiled once for the whole program. For the files that build bodies or read replies of
// many operations (the API client's own files, the tests and fuzz targets that go through the whole table);
// a file that needs a few records includes those records' headers instead.

#include <string_view>

#include "server/messages/ActionRequest.h"
#include "server/messages/ApiOperations.h"
#include "server/messages/ApiParser.h"
#include "server/messages/AppleLoginRequest.h"
#include "server/messages/AttackChangeRequest.h"
#include "server/messages/AttackChangeResponse.h"
#include "server/messages/AttackResponse.h"
#include "server/messages/BuildRequest.h"
#include "server/messages/BuildResponse.h"
#include "server/messages/BuyIAPRequest.h"
#include "server/messages/BuyIAPResponse.h"
#include "server/messages/BuyIGCRequest.h"
#include "server/messages/BuyIGCResponse.h"
#include "server/messages/CampaignBonusRequest.h"
#include "server/messages/CampaignBonusResponse.h"
#include "server/messages/ClaimRewardsRequest.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/messages/CollectDailyGiftsRequest.h"
#include "server/messages/CollectDailyGiftsResponse.h"
#include "server/messages/CollectGiftsRequest.h"
#include "server/messages/CollectGiftsResponse.h"
#include "server/messages/EditUserProfileRequest.h"
#include "server/messages/EditUserProfileResponse.h"
#include "server/messages/FacebookLoginRequest.h"
#include "server/messages/LinkReferrerResponse.h"
#include "server/messages/LinkRegistrationTokenRequest.h"
#include "server/messages/LinkRegistrationTokenResponse.h"
#include "server/messages/LinkWithFacebookResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/LootResponse.h"
#include "server/messages/MapCollectResponse.h"
#include "server/messages/PackUnpackRequest.h"
#include "server/messages/PackUnpackResponse.h"
#include "server/messages/ReferentCollectRequest.h"
#include "server/messages/ReferentCollectResponse.h"
#include "server/messages/ReferrerLinkRequest.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/messages/ReplyBlocks.h"
#include "server/messages/SellCardRequest.h"
#include "server/messages/SellCardResponse.h"
#include "server/messages/SendGiftsRequest.h"
#include "server/messages/SendGiftsResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"
#include "server/messages/UpdateNotificationSettingsRequest.h"
#include "server/messages/UpdateNotificationSettingsResponse.h"

namespace Tovu::Services::API {

// Every reply record is read in one of the ReplyParsing*.cpp files, once for the whole program, rather than
// in every file that sends an operation (reading all the replies in one file took 2 GB to compile).
extern template Response::LoginResponse ApiParser::Parse<Response::LoginResponse>(std::string_view text);
// The leading :: starts the lookup at the global namespace: this reply lives in
// Tovu::Slot::Response, not in the Response namespace beside ApiParser.
extern template ::Tovu::Slot::Response::SpinResponseData
ApiParser::Parse<::Tovu::Slot::Response::SpinResponseData>(std::string_view text);
// Reply of "/attack/change", a separate record from the reply of "/attack" below.
extern template Response::AttackChangeResponse ApiParser::Parse<Response::AttackChangeResponse>(
    std::string_view text);
// Reply of the Attack operation, whose request is named ActionRequest, so the two names do not
// pair up.
extern template Response::AttackResponse ApiParser::Parse<Response::AttackResponse>(std::string_view text);
// Loot sends no body, but its reply is parsed in the same way as the others.
extern template Response::LootResponse ApiParser::Parse<Response::LootResponse>(std::string_view text);
// LinkWithFacebook takes the same request type as LoginFacebookUser but answers with this record
// instead of LoginResponse.
extern template Response::LinkWithFacebookResponse ApiParser::Parse<Response::LinkWithFacebookResponse>(
    std::string_view text);
// Build's request and reply both live in Tovu::Covel, outside the API namespaces.
extern template ::Tovu::Covel::BuildResponse ApiParser::Parse<::Tovu::Covel::BuildResponse>(
    std::string_view text);
// Shared by GetPlayer and RefreshPlayer, whose paths differ only in the case of one letter; a
// change to this record affects both, though they raise different events.
extern template Response::RefreshPlayerResponse ApiParser::Parse<Response::RefreshPlayerResponse>(
    std::string_view text);
// Belongs to CollectMapBonus, which posts to "/claim/dailyIncome".
extern template Response::MapCollectResponse ApiParser::Parse<Response::MapCollectResponse>(
    std::string_view text);
// A reply type added to the operation table needs its own declaration here and a definition in one
// source file; without the declaration, callers would instantiate the parsing themselves.
extern template ::Tovu::Rewards::ClaimRewardsResponse ApiParser::Parse<::Tovu::Rewards::ClaimRewardsResponse>(
    std::string_view text);
extern template ::Tovu::User::EditUserProfileResponse ApiParser::Parse<::Tovu::User::EditUserProfileResponse>(
    std::string_view text);
// Belongs to ClaimCampaignBonus, which raises CampaignBonusClaimEvent.
extern template Response::CampaignBonusResponse ApiParser::Parse<Response::CampaignBonusResponse>(
    std::string_view text);
// The reply of Buy sits in the API's Response namespace although its request is in Tovu::Store,
// hence the shorter name.
extern template Response::BuyIAPResponse ApiParser::Parse<Response::BuyIAPResponse>(std::string_view text);
// Belongs to BuyIGCProduct, whose event is named BuyCardPackResponseEvent.
extern template Response::BuyIGCResponse ApiParser::Parse<Response::BuyIGCResponse>(std::string_view text);
// PackUnpack and SellCard keep their requests and replies together in Tovu::Collectibles.
extern template ::Tovu::Collectibles::PackUnpackResponse
ApiParser::Parse<::Tovu::Collectibles::PackUnpackResponse>(std::string_view text);
extern template ::Tovu::Collectibles::SellCardResponse
ApiParser::Parse<::Tovu::Collectibles::SellCardResponse>(std::string_view text);
// The replies of the gift operations and of the referent reward are separate types, so each has
// its own instantiation.
extern template ::Tovu::Social::CollectGiftsResponse ApiParser::Parse<::Tovu::Social::CollectGiftsResponse>(
    std::string_view text);
extern template ::Tovu::Social::CollectDailyGiftsResponse
ApiParser::Parse<::Tovu::Social::CollectDailyGiftsResponse>(std::string_view text);
// CollectReferentReward has a request type but sends no content; its reply is read all the same.
extern template ::Tovu::Social::ReferentCollectResponse
ApiParser::Parse<::Tovu::Social::ReferentCollectResponse>(std::string_view text);
extern template ::Tovu::Social::SendGiftsResponse ApiParser::Parse<::Tovu::Social::SendGiftsResponse>(
    std::string_view text);
// The reply of LinkReferrer, which raises OnLinkReferrerEvent.
extern template Response::LinkReferrerResponse ApiParser::Parse<Response::LinkReferrerResponse>(
    std::string_view text);
extern template ::Tovu::Notifications::LinkRegistrationTokenResponse
ApiParser::Parse<::Tovu::Notifications::LinkRegistrationTokenResponse>(std::string_view text);
// The template argument must name exactly the type used as TReply in the operation table, since
// that is what ParseReply instantiates.
extern template ::Tovu::Notifications::UpdateNotificationSettingsResponse
ApiParser::Parse<::Tovu::Notifications::UpdateNotificationSettingsResponse>(std::string_view text);

}  // namespace Tovu::Services::API
