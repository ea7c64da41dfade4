#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/store/PackageData.h"
#include "server/records/store/StoreBannerData.h"

namespace Tovu::Store {

// One section of the store catalogue.
struct StoreSectionData {
    std::string SectionType;  // "gold", "spins", "cardPack"
    std::vector<PackageData> Items;
    std::vector<StoreBannerData> Banners;

    TOVU_JSON_RECORD(StoreSectionData, (SectionType, "type"), (Items, "items"), (Banners, "banners"))
};

}  // namespace Tovu::Store
