#pragma once

#include "core/variables/VarType.h"
#include "server/records/covel/CovelMapData.h"

namespace Tovu::User {

// The ordered list of covels of the map.
class CovelsMapConfig : public Core::VarType<Covel::CovelMapData> {
public:
    using VarType::VarType;

    // The map item at a position; a position outside the list is the caller's error (throws).
    const Covel::MapItemData& operator[](int index) const {
        return value.covels.at(static_cast<std::size_t>(index));
    }
};

}  // namespace Tovu::User
