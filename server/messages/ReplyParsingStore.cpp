// The reading of the store's and the album's replies. It is compiled here once; ApiOperationRecords.h
// declares it, so the files that send the operations do not compile it again.
#include "server/messages/ApiParser.h"
#include "server/messages/BuyIAPResponse.h"
#include "server/messages/BuyIGCResponse.h"
#include "server/messages/PackUnpackResponse.h"
#include "server/messages/ReplyBlocks.h"
#include "server/messages/SellCardResponse.h"

namespace Tovu::Services::API {

template Response::BuyIAPResponse ApiParser::Parse<Response::BuyIAPResponse>(std::string_view text);
template Response::BuyIGCResponse ApiParser::Parse<Response::BuyIGCResponse>(std::string_view text);
template ::Tovu::Collectibles::PackUnpackResponse ApiParser::Parse<::Tovu::Collectibles::PackUnpackResponse>(
    std::string_view text);
template ::Tovu::Collectibles::SellCardResponse ApiParser::Parse<::Tovu::Collectibles::SellCardResponse>(
    std::string_view text);

}  // namespace Tovu::Services::API
