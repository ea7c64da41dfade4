#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/store/StoreSectionData.h"

namespace Tovu::Store {

// The store catalogue.
struct StoreData {
    std::string Id;
    std::string Title;
    std::vector<StoreSectionData> Sections;  // in display order

    TOVU_JSON_RECORD(StoreData, (Id, "id"), (Title, "title"), (Sections, "sections"))
};

}  // namespace Tovu::Store
