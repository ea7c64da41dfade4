#pragma once

#include <string>

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<std::string>;

// A text asset (the guest name, the invite link).
class StringVar : public VarType<std::string> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Core
