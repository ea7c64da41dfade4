#pragma once

#include <optional>
#include "core/variables/VarType.h"
#include "server/records/covel/DailyIncome.h"

namespace Tovu::User {

// The daily income of completed covels; none until a reply sets it.
class DailyIncomeConfig : public Core::VarType<std::optional<Covel::DailyIncome>> {
public:
    using VarType::VarType;

    // False without a daily income; else whether its collect time has passed.
    bool CanCollect() const;
};

}  // namespace Tovu::User
