// The reading of the social replies: gifts, daily gifts, the referrer and the notification settings. It is
// compiled here once; ApiOperationRecords.h declares it, so the files that send the operations do not compile
// it again.
#include "server/messages/ApiParser.h"
#include "server/messages/CollectDailyGiftsResponse.h"
#include "server/messages/CollectGiftsResponse.h"
#include "server/messages/LinkReferrerResponse.h"
#include "server/messages/LinkRegistrationTokenResponse.h"
#include "server/messages/ReferentCollectResponse.h"
#include "server/messages/ReplyBlocks.h"
#include "server/messages/SendGiftsResponse.h"
#include "server/messages/UpdateNotificationSettingsResponse.h"

namespace Tovu::Services::API {

template ::Tovu::Social::CollectGiftsResponse ApiParser::Parse<::Tovu::Social::CollectGiftsResponse>(
    std::string_view text);
template ::Tovu::Social::CollectDailyGiftsResponse
ApiParser::Parse<::Tovu::Social::CollectDailyGiftsResponse>(std::string_view text);
template ::Tovu::Social::ReferentCollectResponse ApiParser::Parse<::Tovu::Social::ReferentCollectResponse>(
    std::string_view text);
template ::Tovu::Social::SendGiftsResponse ApiParser::Parse<::Tovu::Social::SendGiftsResponse>(
    std::string_view text);
template Response::LinkReferrerResponse ApiParser::Parse<Response::LinkReferrerResponse>(
    std::string_view text);
template ::Tovu::Notifications::LinkRegistrationTokenResponse
ApiParser::Parse<::Tovu::Notifications::LinkRegistrationTokenResponse>(std::string_view text);
template ::Tovu::Notifications::UpdateNotificationSettingsResponse
ApiParser::Parse<::Tovu::Notifications::UpdateNotificationSettingsResponse>(std::string_view text);

}  // namespace Tovu::Services::API
