#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/store/PackageData.h"
#include "server/records/store/SpecialOfferLocations.h"

namespace Tovu::Store {

// A time-limited package offered at some places of the game.
struct SpecialOfferData : PackageData {
    std::string bundleId;  // the offer's asset pack without its folder; empty: no pack
    std::string name;
    std::vector<std::string> locations;  // SpecialOfferLocations texts, as they came
    bool hasIconIndicator = false;
    std::optional<Engine::UtcTime> endDate;  // none: the offer does not end
    std::int32_t purchaseLimit = 0;
    std::int32_t purchasesLeft = 0;

    TOVU_JSON_RECORD_DERIVED(SpecialOfferData, PackageData, (bundleId), (name), (locations),
                             (hasIconIndicator), (endDate), (purchaseLimit), (purchasesLeft))

    // "sales/" + bundleId; none without a pack.
    std::optional<std::string> FullBundleId() const {
        if (bundleId.empty()) {
            return std::nullopt;
        }
        return "sales/" + bundleId;
    }
    // Has a pack, and no end date or one later than `now`.
    bool IsActive(Engine::UtcTime now) const { return !bundleId.empty() && (!endDate || *endDate > now); }
    bool HasLocation(SpecialOfferLocations location) const {
        const auto text = SpecialOfferLocationTexts::AsString(location);
        for (const auto& l : locations) {
            if (l == text) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace Tovu::Store
