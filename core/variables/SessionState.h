#pragma once

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Core {

// A plain data asset describing the current run, offered for game code.
class SessionState : public Engine::Object {
public:
    static constexpr const char* PATH = "data/state/SessionState";

    int runCount = 0;
    bool isRevive = false;
    bool isReload = false;
    bool didWin = false;

    // The asset at PATH in the built-in resources; null when there is none.
    static std::shared_ptr<SessionState> Load();

    // "revive" for a revive; otherwise "restart" when runCount > 1; otherwise "new".
    std::string startRunType() const;

    TOVU_JSON_RECORD(SessionState, (runCount), (isRevive), (isReload), (didWin))
};

}  // namespace Tovu::Core
