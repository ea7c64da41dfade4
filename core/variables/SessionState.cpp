/*
 * Fetches the run asset by its fixed path and names how the run started.
 */
#include "core/variables/SessionState.h"

#include "engine/data/AssetDatabase.h"

namespace Tovu::Core {

std::shared_ptr<SessionState> SessionState::Load() {
    return Engine::AssetDatabase::Shared().Load<SessionState>(PATH);
}

std::string SessionState::startRunType() const {
    if (isRevive) {
        return "revive";
    }
    // Counts 0 and 1 both give "new".
    return runCount > 1 ? "restart" : "new";
}

}  // namespace Tovu::Core
