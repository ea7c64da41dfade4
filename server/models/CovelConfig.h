#pragma once

#include <string>
#include "core/variables/VarType.h"
#include "server/data/CovelData.h"

namespace Tovu::User {

// The current covel and its buildings.
class CovelConfig : public Core::VarType<CovelData> {
public:
    using VarType::VarType;

    // Every building is complete (true for an empty list).
    bool IsComplete() const;
    // The first building of that type, or null.
    const Data::BuildingData* operator[](const std::string& type) const;
};

}  // namespace Tovu::User
