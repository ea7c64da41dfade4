#pragma once

#include "engine/base/Exception.h"

namespace Tovu::Core {

// The failure a popup's life-cycle promise (and so its caller's promise) is rejected with when the popup can
// no longer settle it: it was shown again before the earlier show settled, or the popup service closed every
// popup for a restart. A cancellation, so error handling can tell it from a real failure.
TOVU_DECLARE_EXCEPTION(PopupCancelledException, Engine::OperationCanceledException);

}  // namespace Tovu::Core
