#pragma once

#include "engine/base/Exception.h"

namespace Tovu::Core::Animations {

// The failure an animator state wait is rejected with when it is abandoned before its state was reached: a
// newer wait on the same animator object replaced it, or the object was deactivated or destroyed, or the
// animator itself is gone. Reaching the state never rejects. A cancellation, so error handling can tell it
// from a real failure.
TOVU_DECLARE_EXCEPTION(AnimatorWaitCancelledException, Engine::OperationCanceledException);

}  // namespace Tovu::Core::Animations
