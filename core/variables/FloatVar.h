#pragma once

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<float>;

// A floating-point asset (the loading progress).
class FloatVar : public VarType<float> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Core
