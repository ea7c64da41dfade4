#pragma once

namespace Tovu::Collectibles {

// Disabled: no album configuration, or switched off. Invisible: the active covel is before the album's
// visible position. Locked: visible but not unlocked yet. Active: unlocked.
enum class CollectiblesServiceState { Disabled = 0, Invisible = 1, Locked = 2, Active = 3 };

}  // namespace Tovu::Collectibles
