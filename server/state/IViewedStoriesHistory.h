#pragma once

namespace Tovu::Covel {

// The stored history of the covel stories the player has seen; the state manager reloads it on every
// sign-in reply. The viewed-stories model of the covel feature implements it.
class IViewedStoriesHistory {
public:
    virtual ~IViewedStoriesHistory() = default;
    virtual void Load() = 0;
};

}  // namespace Tovu::Covel
