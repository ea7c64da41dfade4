// The value assets of the features' (covel, social, album, challenges) models, made once for the whole
// program.
#include "server/messages/ReplyBlocks.h"
#include "server/state/StateModels.h"

#define TOVU_STATE_MODEL_DEFINE(...) template class ::Tovu::Core::VarType<__VA_ARGS__>;
TOVU_STATE_MODELS_FEATURES(TOVU_STATE_MODEL_DEFINE)
#undef TOVU_STATE_MODEL_DEFINE
