#pragma once

#include <string>

namespace Tovu::Core {

// An item with a text id, found by ScriptableList<T>'s id lookup.
class IIdentifiable {
public:
    virtual ~IIdentifiable() = default;
    virtual std::string Id() const = 0;
};

}  // namespace Tovu::Core
