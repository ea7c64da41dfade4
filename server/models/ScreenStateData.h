#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/base/Object.h"

namespace Tovu::User {

// The current and the previous screen name.
class ScreenStateData : public Engine::Object {
public:
    std::string value;
    std::string previousValue;
    // (old name, new name); raised on every Set, also when the name does not change.
    Engine::Event<const std::string&, const std::string&> ScreenChangedEvent;

    const std::string& Value() const { return value; }
    const std::string& PreviousValue() const { return previousValue; }
    std::string ToString() const { return value; }

    void Set(const std::string& newValue);
    void GotoPreviousState();
};

}  // namespace Tovu::User
