#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/variables/VarType.h"
#include "server/records/collectibles/AlbumData.h"

namespace Tovu::Collectibles {

// The card album. The state manager replaces the value whole. The queries read the current value; there is
// no album while the value has no sets. "Covel number" is the active covel's map position plus one.
class AlbumModel : public Core::VarType<AlbumData> {
public:
    using VarType::VarType;

    // The ids of all sets in order; none without an album.
    std::optional<std::vector<std::string>> GetAllSetsIds() const;
    // The sets open at that covel number (unlocksAtCovelId at most the number), in album order.
    std::vector<SetData> GetUnlockedSets(int currentCovelIndex) const;
    // The ids of the sets that open exactly at that covel number.
    std::vector<std::string> SetsForCurrentCovel(int currentCovelIndex) const;
    // The first set with that id; null when there is none.
    const SetData* GetSet(const std::string& setId) const;
    // The first card with that id over the sets in order; null when there is none.
    const CardData* GetCard(const std::string& cardId) const;
    // That card's copies held; 0 when it is not in the album.
    int CardAmount(const std::string& cardId) const;
    // The number of sets; 0 without an album.
    int SetCount() const;
};

}  // namespace Tovu::Collectibles
