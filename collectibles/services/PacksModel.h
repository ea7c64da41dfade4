#pragma once

#include "core/variables/VarType.h"
#include "server/records/collectibles/PackData.h"

namespace Tovu::Collectibles {

// The unopened card packs held, by pack type. The rewards service calls Notify when card or pack rewards
// land. The state manager replaces the value whole.
class PacksModel : public Core::VarType<PacksData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Collectibles
