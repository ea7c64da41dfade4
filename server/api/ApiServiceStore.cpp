// The store's and the album's operations.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(Buy, OnBuyResponseEvent)
TOVU_API_CALL(BuyIGCProduct, BuyCardPackResponseEvent)
TOVU_API_CALL(PackUnpack, PackUnpackResponseEvent)
TOVU_API_CALL(SellCard, SellCardResponseEvent)

}  // namespace Tovu::Services::API
