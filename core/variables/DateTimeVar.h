#pragma once

#include "engine/time/Clock.h"

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<Engine::UtcTime>;

// A date asset, in UTC. Stored, it takes the ISO 8601 form ("2026-01-01T00:00:00Z").
class DateTimeVar : public VarType<Engine::UtcTime> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Core
