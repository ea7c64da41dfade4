#pragma once

// The request and reply records of the server operations, declared only. A header that names them (the
// operation table, the API client, the state manager) includes this, and the files that build or read a
// record include that record's own header: a record header brings the JSON mapping with it, and all of them
// together cost a file that includes the client more than half a gigabyte to compile.

namespace Tovu::Services::API::Request {
struct LoginRequest;
class FacebookLoginRequest;
struct AppleLoginRequest;
struct AttackChangeRequest;
struct ActionRequest;
struct BuyIGCRequest;
struct ReferrerLinkRequest;
struct CampaignBonusRequest;
}  // namespace Tovu::Services::API::Request

namespace Tovu::Services::API::Response {
struct LoginResponse;
struct LinkWithFacebookResponse;
struct BuyIAPResponse;
struct AttackChangeResponse;
struct AttackResponse;
struct LootResponse;
struct RefreshPlayerResponse;
struct BuyIGCResponse;
struct MapCollectResponse;
struct LinkReferrerResponse;
struct CampaignBonusResponse;
}  // namespace Tovu::Services::API::Response

namespace Tovu::Slot {
struct SpinRequest;
}  // namespace Tovu::Slot

namespace Tovu::Slot::Response {
struct SpinResponseData;
}  // namespace Tovu::Slot::Response

namespace Tovu::Covel {
struct BuildRequest;
struct BuildResponse;
}  // namespace Tovu::Covel

namespace Tovu::Store {
struct BuyIAPRequest;
}  // namespace Tovu::Store

namespace Tovu::Collectibles {
struct PackUnpackRequest;
struct PackUnpackResponse;
struct SellCardRequest;
struct SellCardResponse;
}  // namespace Tovu::Collectibles

namespace Tovu::Social {
struct CollectGiftsRequest;
struct CollectGiftsResponse;
struct CollectDailyGiftsRequest;
struct CollectDailyGiftsResponse;
struct ReferentCollectRequest;
struct ReferentCollectResponse;
struct SendGiftsRequest;
struct SendGiftsResponse;
}  // namespace Tovu::Social

namespace Tovu::Rewards {
struct ClaimRewardsRequest;
struct ClaimRewardsResponse;
}  // namespace Tovu::Rewards

namespace Tovu::Notifications {
struct LinkRegistrationTokenRequest;
struct LinkRegistrationTokenResponse;
struct UpdateNotificationSettingsRequest;
struct UpdateNotificationSettingsResponse;
}  // namespace Tovu::Notifications

namespace Tovu::User {
struct EditUserProfileRequest;
struct EditUserProfileResponse;
}  // namespace Tovu::User
