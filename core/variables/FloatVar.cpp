/*
 * Compiles the float asset's template once for the whole program.
 */
#include "core/variables/FloatVar.h"

namespace Tovu::Core {

template class VarType<float>;

}  // namespace Tovu::Core
