#pragma once

#include <vector>
#include "core/variables/VarType.h"
#include "server/records/store/SpecialOfferData.h"

namespace Tovu::Store {

// The special offers. The state manager replaces the value whole.
class SpecialOffersModel : public Core::VarType<std::vector<SpecialOfferData>> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Store
