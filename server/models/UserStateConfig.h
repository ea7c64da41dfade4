#pragma once

#include "core/variables/VarType.h"
#include "server/data/UserState.h"

namespace Tovu::User {

// Account facts; the state manager fills the value in place.
class UserStateConfig : public Core::VarType<UserState> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::User
