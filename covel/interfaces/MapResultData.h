#pragma once

#include <string>

namespace Tovu::Covel {

// How the player left the map: closed it, picked a covel to build, or moved on to the next covel.
enum class MapResultType { Close = 0, Covel = 1, Transition = 2 };

// The map screen's result.
struct MapResultData {
    MapResultType type = MapResultType::Close;
    std::string covelId;

    bool operator==(const MapResultData&) const = default;
};

}  // namespace Tovu::Covel
