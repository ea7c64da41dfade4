/*
 * Instantiates VarType<bool> explicitly, so its member definitions are compiled here.
 */
#include "core/variables/BoolVar.h"

namespace Tovu::Core {

template class VarType<bool>;

}  // namespace Tovu::Core
