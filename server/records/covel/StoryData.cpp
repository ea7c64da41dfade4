/*
 * Converts a story's date between text and instant and compares stories by type and date.
 */
#include "server/records/covel/StoryData.h"

#include "core/logger/TovuException.h"
#include "engine/data/Iso8601.h"

namespace Tovu::Covel {

Engine::UtcTime StoryData::ReportDate() const {
    const auto parsed = Engine::Iso8601::Parse(reportDate_);
    if (!parsed) {
        throw Core::Error::TovuException("Unable to parse DateTime into StoryData, " + reportDate_);
    }
    return *parsed;
}

void StoryData::SetReportDate(Engine::UtcTime date) {
    reportDate_ = Engine::Iso8601::Format(date);
}

bool StoryData::Equals(const StoryData& other) const {
    if (type != other.type) {
        return false;
    }
    // Parses directly because ReportDate would throw on a bad text.
    const auto mine = Engine::Iso8601::Parse(reportDate_);
    const auto theirs = Engine::Iso8601::Parse(other.reportDate_);
    if (mine && theirs) {
        return *mine == *theirs;
    }
    // With just one readable date the texts must differ, so the stories are unequal.
    return reportDate_ == other.reportDate_;
}

}  // namespace Tovu::Covel
