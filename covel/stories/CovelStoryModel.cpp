/*
 * Derives both answers from the list itself; an empty story list or a null first story counts as
 * nothing new.
 */
#include "covel/stories/CovelStoryModel.h"

#include <algorithm>

namespace Tovu::Covel {

int CovelStoryModel::Count() const {
    return static_cast<int>(value.size());
}

bool CovelStoryModel::HasNewStory() const {
    return std::any_of(value.begin(), value.end(), [](const UserStoryData& user) {
        return !user.stories.empty() && user.stories.front() != nullptr && !user.stories.front()->isRead;
    });
}

}  // namespace Tovu::Covel
