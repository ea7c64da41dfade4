// The reading of the slot's replies: the spin and the attack and loot it opens. It is compiled here once;
// ApiOperationRecords.h declares it, so the files that send the operations do not compile it again.
#include "server/messages/ApiParser.h"
#include "server/messages/AttackChangeResponse.h"
#include "server/messages/AttackResponse.h"
#include "server/messages/LootResponse.h"
#include "server/messages/ReplyBlocks.h"
#include "server/messages/SpinResponseData.h"

namespace Tovu::Services::API {

template ::Tovu::Slot::Response::SpinResponseData ApiParser::Parse<::Tovu::Slot::Response::SpinResponseData>(
    std::string_view text);
template Response::AttackChangeResponse ApiParser::Parse<Response::AttackChangeResponse>(
    std::string_view text);
template Response::AttackResponse ApiParser::Parse<Response::AttackResponse>(std::string_view text);
template Response::LootResponse ApiParser::Parse<Response::LootResponse>(std::string_view text);

}  // namespace Tovu::Services::API
