#pragma once

#include <map>
#include <string>
#include "core/variables/VarType.h"

namespace Tovu::Store {

// The package-to-store-product map of the sign-in reply. The state manager replaces the value whole.
class PackagesMapModel : public Core::VarType<std::map<std::string, std::string>> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Store
