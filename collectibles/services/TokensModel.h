#pragma once

#include "core/variables/VarType.h"
#include "server/records/collectibles/TokensData.h"

namespace Tovu::Collectibles {

// The letter-token sequence. The state manager replaces the value whole.
class TokensModel : public Core::VarType<TokensData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Collectibles
