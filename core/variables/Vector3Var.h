#pragma once

#include "engine/base/Math.h"

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<Engine::Vec3>;

// A three-component vector asset, stored as {"x": ..., "y": ..., "z": ...}.
class Vector3Var : public VarType<Engine::Vec3> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Core
