#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/variables/VarType.h"
#include "server/records/covel/CovelMapData.h"

namespace Tovu::User {

// The ordered list of covels of the map, as the last login or build reply sent it. Every lookup reads the
// held map as it is now, and every lookup by id compares exactly and finds the first item with that id (the
// server never sends an id twice; if it did, the earlier covel is the one the player meets first).
class CovelsMapConfig : public Core::VarType<Covel::CovelMapData> {
public:
    using VarType::VarType;

    // The map item at a position; a position outside the list is the caller's error (throws).
    const Covel::MapItemData& operator[](int index) const { return Item(index); }

    // The first item whose id is `covelId`; null when the id is not on the map.
    const Covel::MapItemData* Item(const std::string& covelId) const {
        const int index = IndexOfCovelId(covelId);
        return index < 0 ? nullptr : &value.covels[static_cast<std::size_t>(index)];
    }
    // The item at a position; a position outside the list throws std::out_of_range.
    const Covel::MapItemData& Item(int index) const {
        if (index < 0) {
            throw std::out_of_range("covel map position " + std::to_string(index));
        }
        return value.covels.at(static_cast<std::size_t>(index));
    }
    // The position of the first item whose id is `covelId`; -1 when the id is not on the map.
    int IndexOfCovelId(const std::string& covelId) const {
        for (std::size_t i = 0; i < value.covels.size(); ++i) {
            if (value.covels[i].id == covelId) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The covel before the given one; the first covel when the given one is the first or not on the map.
    // Null only for an empty map.
    const Covel::MapItemData* PreviousCovel(const std::string& covelId) const {
        if (value.covels.empty()) {
            return nullptr;
        }
        const int index = IndexOfCovelId(covelId) - 1;
        return &value.covels[static_cast<std::size_t>(index < 0 ? 0 : index)];
    }
    // The pack id of the covel with that id; none when the id is not on the map.
    std::optional<std::string> GetBundleIdFromCovelId(const std::string& covelId) const {
        const Covel::MapItemData* item = Item(covelId);
        return item != nullptr ? std::optional<std::string>(item->bundleId) : std::nullopt;
    }
    // The items' pack ids in map order (a new list).
    std::vector<std::string> CovelBundleIds() const { return value.CovelBundleIds(); }
};

}  // namespace Tovu::User
