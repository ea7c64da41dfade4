/*
 * Answers questions about the album's sets and cards by scanning the stored value in set order on
 * each call, with no index or cache. A value without sets counts as no album and gives an empty,
 * null or zero result.
 */
#include "collectibles/services/AlbumModel.h"

namespace Tovu::Collectibles {

std::optional<std::vector<std::string>> AlbumModel::GetAllSetsIds() const {
    if (!value.sets) {
        return std::nullopt;
    }
    std::vector<std::string> ids;
    ids.reserve(value.sets->size());
    for (const auto& set : *value.sets) {
        ids.push_back(set.id);
    }
    return ids;
}

std::vector<SetData> AlbumModel::GetUnlockedSets(int currentCovelIndex) const {
    std::vector<SetData> open;
    if (value.sets) {
        for (const auto& set : *value.sets) {
            // With sets opening at 3, 5 and 5, number 5 returns all three here, while
            // SetsForCurrentCovel returns only the last two.
            if (set.unlocksAtCovelId <= currentCovelIndex) {
                open.push_back(set);
            }
        }
    }
    return open;
}

std::vector<std::string> AlbumModel::SetsForCurrentCovel(int currentCovelIndex) const {
    std::vector<std::string> ids;
    if (value.sets) {
        for (const auto& set : *value.sets) {
            if (set.unlocksAtCovelId == currentCovelIndex) {
                ids.push_back(set.id);
            }
        }
    }
    return ids;
}

// The result points into the stored value, not at a copy, so don't keep it across a replacement of
// the value.
const SetData* AlbumModel::GetSet(const std::string& setId) const {
    if (value.sets) {
        for (const auto& set : *value.sets) {
            if (set.id == setId) {
                return &set;
            }
        }
    }
    return nullptr;
}

const CardData* AlbumModel::GetCard(const std::string& cardId) const {
    if (value.sets) {
        for (const auto& set : *value.sets) {
            if (const CardData* card = set.GetCard(cardId)) {
                return card;
            }
        }
    }
    return nullptr;
}

// A result of 0 does not tell an unknown card from one held zero times; GetCard does.
int AlbumModel::CardAmount(const std::string& cardId) const {
    const CardData* card = GetCard(cardId);
    return card != nullptr ? card->amount : 0;
}

int AlbumModel::SetCount() const {
    return value.sets ? static_cast<int>(value.sets->size()) : 0;
}

}  // namespace Tovu::Collectibles
