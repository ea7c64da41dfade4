// The reading and writing of the player's blocks that many replies share, compiled once (see
// ReplyBlocks.h).
#include "server/messages/ReplyBlocks.h"

#define TOVU_REPLY_BLOCK_DEFINE(T)                                                \
    template void ReadValue<T>(const JsonValue& j, T& out, JsonReadContext& ctx); \
    template JsonValue WriteValue<T>(const T& value);

namespace Tovu::Engine::Detail {

TOVU_REPLY_BLOCKS_PLAYER(TOVU_REPLY_BLOCK_DEFINE)

}  // namespace Tovu::Engine::Detail
