#pragma once

namespace Tovu::Collectibles {

// The places of the album's one-time tutorial steps.
enum class CollectiblesFtueLocation {
    Reels = 0,
    Lobby = 1,
    SetPage = 2,
    UnpackPage = 3,
    Token1 = 4,
    Token2 = 5,
    Extra2 = 6,
    Extra3 = 7,
    Extra4 = 8,
    Extra5 = 9,
};

}  // namespace Tovu::Collectibles
