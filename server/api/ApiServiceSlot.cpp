// The slot's operations: the spin and the attack and loot it opens.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(Spin, SpinResponseEvent)
TOVU_API_CALL(AttackChange, AttackChangeResponseEvent)
TOVU_API_CALL(Attack, AttackResponseEvent)
TOVU_API_CALL_NO_ARG(Loot, LootResponseEvent)

}  // namespace Tovu::Services::API
