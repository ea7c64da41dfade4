#pragma once

#include "core/variables/VarType.h"
#include "server/data/ShieldData.h"

namespace Tovu::User {

// Shields held and their maximum.
class ShieldModel : public Core::VarType<Data::ShieldData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::User
