/*
 * Answers questions about one set's cards: completeness, counts, lookup by id and stepping between
 * held cards. A card counts as held when its amount is above 0, and a missing cards array is
 * handled before any access. Stepping first filters the held cards through ActiveCards, then moves
 * within that list.
 */
#include "server/records/collectibles/SetData.h"

#include <algorithm>

namespace Tovu::Collectibles {

namespace {

std::optional<CardData> ActiveNeighbour(const SetData& set, const std::string& cardId, bool next) {
    const auto active = set.ActiveCards();
    if (!active || active->empty()) {
        return std::nullopt;
    }
    const auto it =
        std::find_if(active->begin(), active->end(), [&](const CardData& card) { return card.id == cardId; });
    if (it == active->end()) {
        return std::nullopt;
    }
    const std::size_t size = active->size();
    const std::size_t position = static_cast<std::size_t>(it - active->begin());
    // Modulo wraps both ends. With 3 held cards, next from 2 is 3 % 3 = 0 and previous from 0 is
    // (0 + 3 - 1) % 3 = 2; adding size first keeps the unsigned value from going below zero.
    const std::size_t neighbour = next ? (position + 1) % size : (position + size - 1) % size;
    // Returned as a copy because the filtered list ends with this call.
    return (*active)[neighbour];
}

}  // namespace

bool SetData::IsComplete() const {
    if (!cards) {
        return false;
    }
    // all_of is true for an empty range, which makes an empty cards array complete.
    return std::all_of(cards->begin(), cards->end(), [](const CardData& card) { return card.amount > 0; });
}

std::optional<std::vector<CardData>> SetData::ActiveCards() const {
    if (!cards) {
        return std::nullopt;
    }
    std::vector<CardData> active;
    std::copy_if(cards->begin(), cards->end(), std::back_inserter(active),
                 [](const CardData& card) { return card.amount > 0; });
    return active;
}

std::int32_t SetData::ActiveCardAmount() const {
    if (!cards) {
        return 0;
    }
    return static_cast<std::int32_t>(
        std::count_if(cards->begin(), cards->end(), [](const CardData& card) { return card.amount > 0; }));
}

std::int32_t SetData::TotalCards() const {
    return cards ? static_cast<std::int32_t>(cards->size()) : 0;
}

const CardData* SetData::GetCard(const std::string& cardId) const {
    if (!cards) {
        return nullptr;
    }
    const auto it =
        std::find_if(cards->begin(), cards->end(), [&](const CardData& card) { return card.id == cardId; });
    // Points into this set's own vector, so it is valid only while the set lives and its cards are
    // not reallocated.
    return it == cards->end() ? nullptr : &*it;
}

std::optional<CardData> SetData::GetNextActiveCard(const std::string& cardId) const {
    return ActiveNeighbour(*this, cardId, true);
}

std::optional<CardData> SetData::GetPrevActiveCard(const std::string& cardId) const {
    return ActiveNeighbour(*this, cardId, false);
}

}  // namespace Tovu::Collectibles
