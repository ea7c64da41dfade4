#pragma once

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<bool>;

// A flag asset (music on, sound effects on ...).
class BoolVar : public VarType<bool> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Core
