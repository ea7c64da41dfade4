// The reading of the player's replies: the Facebook link, the player fetches, the covel's build and daily
// income, the profile and the rewards claims. It is compiled here once; ApiOperationRecords.h declares it, so
// the files that send the operations do not compile it again.
#include "server/messages/ApiParser.h"
#include "server/messages/BuildResponse.h"
#include "server/messages/CampaignBonusResponse.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/messages/EditUserProfileResponse.h"
#include "server/messages/LinkWithFacebookResponse.h"
#include "server/messages/MapCollectResponse.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/messages/ReplyBlocks.h"

namespace Tovu::Services::API {

template Response::LinkWithFacebookResponse ApiParser::Parse<Response::LinkWithFacebookResponse>(
    std::string_view text);
template ::Tovu::Covel::BuildResponse ApiParser::Parse<::Tovu::Covel::BuildResponse>(std::string_view text);
template Response::RefreshPlayerResponse ApiParser::Parse<Response::RefreshPlayerResponse>(
    std::string_view text);
template Response::MapCollectResponse ApiParser::Parse<Response::MapCollectResponse>(std::string_view text);
template ::Tovu::Rewards::ClaimRewardsResponse ApiParser::Parse<::Tovu::Rewards::ClaimRewardsResponse>(
    std::string_view text);
template ::Tovu::User::EditUserProfileResponse ApiParser::Parse<::Tovu::User::EditUserProfileResponse>(
    std::string_view text);
template Response::CampaignBonusResponse ApiParser::Parse<Response::CampaignBonusResponse>(
    std::string_view text);

}  // namespace Tovu::Services::API
