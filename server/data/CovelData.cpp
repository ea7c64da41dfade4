#include "server/data/CovelData.h"

#include <cstdint>

namespace Tovu::User {

float CovelData::CompletionRatio() const {
    // Summed in 64 bits: the server's numbers must not be able to overflow the sums.
    std::int64_t progress = 0;
    std::int64_t maxProgress = 0;
    for (const auto& building : buildingsState) {
        progress += building.progress;
        maxProgress += building.maxProgress;
    }
    if (maxProgress == 0) {
        return 0.0f;
    }
    return static_cast<float>(progress) / static_cast<float>(maxProgress);
}

}  // namespace Tovu::User
