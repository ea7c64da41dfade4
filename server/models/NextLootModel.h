#pragma once

#include "core/variables/VarType.h"
#include "server/data/NextLootTargetData.h"

namespace Tovu::User {

// The next loot target.
class NextLootModel : public Core::VarType<NextLootTargetData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::User
