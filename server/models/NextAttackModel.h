#pragma once

#include "core/variables/VarType.h"
#include "server/data/TargetData.h"

namespace Tovu::User {

// The next attack target.
class NextAttackModel : public Core::VarType<TargetData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::User
