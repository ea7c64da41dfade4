/*
 * Holds the explicit instantiation of VarType<Engine::Vec3> that the header declares extern.
 */
#include "core/variables/Vector3Var.h"

namespace Tovu::Core {

template class VarType<Engine::Vec3>;

}  // namespace Tovu::Core
