/*
 * Compiles the UTC date asset's template once for the whole program.
 */
#include "core/variables/DateTimeVar.h"

namespace Tovu::Core {

template class VarType<Engine::UtcTime>;

}  // namespace Tovu::Core
