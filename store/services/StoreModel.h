#pragma once

#include "core/variables/VarType.h"
#include "server/records/store/StoreData.h"

namespace Tovu::Store {

// The store catalogue. The state manager replaces the value whole.
class StoreModel : public Core::VarType<StoreData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Store
