/*
 * Fills an asset type registry with the value asset classes, so that a resource file whose "$type"
 * holds one of these strings can be built as the matching class. The nine variable kinds go
 * through RegisterVarType, which also supplies a reader that calls ReadAssetJson; SessionState is
 * registered directly, without that reader.
 */
#include "core/variables/VariableAssetTypes.h"

#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/DateTimeVar.h"
#include "core/variables/FloatVar.h"
#include "core/variables/IntRangeVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/LongVar.h"
#include "core/variables/SessionState.h"
#include "core/variables/StringVar.h"
#include "core/variables/Vector3Var.h"

namespace Tovu::Core {

void RegisterVariableAssetTypes(Engine::AssetTypeRegistry& registry) {
    RegisterVarType<BoolVar>(registry, "BoolVar");
    RegisterVarType<IntVar>(registry, "IntVar");
    RegisterVarType<LongVar>(registry, "LongVar");
    RegisterVarType<FloatVar>(registry, "FloatVar");
    RegisterVarType<StringVar>(registry, "StringVar");
    RegisterVarType<DateTimeVar>(registry, "DateTimeVar");
    RegisterVarType<Vector3Var>(registry, "Vector3Var");
    RegisterVarType<CounterVar>(registry, "CounterVar");
    RegisterVarType<IntRangeVar>(registry, "IntRangeVar");
    registry.Register<SessionState>("SessionState");
}

}  // namespace Tovu::Core
