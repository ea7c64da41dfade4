// The value assets of the player's, the rewards' and the store's models, made once for the whole program.
#include "server/state/StateModels.h"
#include "server/messages/ReplyBlocks.h"

#define TOVU_STATE_MODEL_DEFINE(...) template class ::Tovu::Core::VarType<__VA_ARGS__>;
TOVU_STATE_MODELS_PLAYER(TOVU_STATE_MODEL_DEFINE)
#undef TOVU_STATE_MODEL_DEFINE
