#pragma once

#include <any>
#include <string>

namespace Tovu::Core::Events {

// Hears a GameEventArg channel; the argument is any value (an empty std::any for none).
class IGameEventArgListener {
public:
    virtual ~IGameEventArgListener() = default;
    virtual void OnEventRaised(const std::any& param) = 0;
    // How warnings name the listener; listener components give their object's name and class.
    virtual std::string ListenerText() const;
};

}  // namespace Tovu::Core::Events
