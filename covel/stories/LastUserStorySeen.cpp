#include "covel/stories/LastUserStorySeen.h"

#include <utility>

namespace Tovu::Covel {

LastUserStorySeen::LastUserStorySeen(std::string uid_, const StoryData& story) : uid(std::move(uid_)) {
    const Engine::UtcTime date = story.ReportDate();
    // A copy of the plain story: the stored form carries the type and the date, not the action details.
    storyData = std::make_shared<StoryData>(story);
    storyData->SetReportDate(date);
}

}  // namespace Tovu::Covel
