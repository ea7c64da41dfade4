/*
 * Compiles the text asset's template once for the whole program.
 */
#include "core/variables/StringVar.h"

namespace Tovu::Core {

template class VarType<std::string>;

}  // namespace Tovu::Core
