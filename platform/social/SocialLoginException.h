#pragma once

#include "engine/base/Exception.h"

namespace Tovu::Platform {

// A social login that failed: the provider refused, did not answer in time (the inner exception is then a
// TimeoutException), or answered with something unusable. The message never carries a token or nonce.
TOVU_DECLARE_EXCEPTION(SocialLoginException, Engine::Exception);

// The player closed the provider's login dialog (a login in flight was cancelled). Callers treat it as a
// quiet cancel, not as an error.
TOVU_DECLARE_EXCEPTION(SocialLoginCancelledException, Engine::OperationCanceledException);

}  // namespace Tovu::Platform
