#pragma once

#include <string>

namespace Tovu::Covel {

// How the map screen opens: to look around, or to move on after the current covel was completed.
enum class MapMode { Browse = 0, Transition = 1 };

// The map screen's entry data.
struct MapData {
    MapMode mode = MapMode::Browse;
    std::string currentCovelId;  // the id of the player's current covel

    bool operator==(const MapData&) const = default;
};

}  // namespace Tovu::Covel
