#pragma once

namespace Tovu::Core {

// A record that can tell whether it holds usable data; a value asset holding one asks it in IsValid().
class IValidatable {
public:
    virtual ~IValidatable() = default;
    virtual bool IsValid() const = 0;
};

}  // namespace Tovu::Core
