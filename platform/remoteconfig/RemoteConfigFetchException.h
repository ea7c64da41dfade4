#pragma once

#include "engine/base/Exception.h"

namespace Tovu::Platform {

// A fetch of the remote configuration that failed; a time-out has a TimeoutException as inner exception.
TOVU_DECLARE_EXCEPTION(RemoteConfigFetchException, Engine::Exception);

}  // namespace Tovu::Platform
