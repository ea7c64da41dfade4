#pragma once

#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/records/covel/ActionInfo.h"
#include "server/records/covel/CovelSnapshotData.h"

namespace Tovu::Covel {

// One story of what another player did to the player's covel. Read through the story type switch: the
// attack and loot stories add their action details, every other type reads as this record.
struct StoryData {
    virtual ~StoryData() = default;

    bool isRead = false;
    bool isRealTime = false;
    std::string type;  // one of CovelStoryTypes
    std::optional<CovelSnapshotData> covelSnapshot;

    TOVU_JSON_RECORD(StoryData, (isRead), (isRealTime), (type), (reportDate_, "reportDate"), (covelSnapshot))

    // The action details of the attack and loot stories; null for the others.
    virtual const ActionInfo* GetActionInfo() const { return nullptr; }

    // When it happened, as UTC. The date text is kept as it came so that a story with a bad date still reads;
    // asking for the date of such a story throws TovuException "Unable to parse DateTime into StoryData, "
    // followed by the text.
    Engine::UtcTime ReportDate() const;
    void SetReportDate(Engine::UtcTime date);
    const std::string& ReportDateText() const { return reportDate_; }

    // Same type and same date. Dates compare as instants when both parse, else as texts.
    bool Equals(const StoryData& other) const;

private:
    std::string reportDate_;
};

}  // namespace Tovu::Covel
