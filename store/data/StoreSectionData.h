#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "store/data/PackageData.h"
#include "store/data/StoreBannerData.h"

namespace Tovu::Store {

// One section of the store catalogue.
struct StoreSectionData {
    std::string SectionType;  // "gold", "spins", "cardPack"
    std::vector<PackageData> Items;
    std::vector<StoreBannerData> Banners;

    TOVU_JSON_RECORD(StoreSectionData, (SectionType, "type"), (Items, "items"), (Banners, "banners"))
};

}  // namespace Tovu::Store
