#pragma once

#include <string>

namespace Tovu::Core::Events {

// Hears a GameEvent channel.
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;
    // How warnings name the listener; listener components give their object's name and class.
    virtual std::string ListenerText() const;
};

}  // namespace Tovu::Core::Events
