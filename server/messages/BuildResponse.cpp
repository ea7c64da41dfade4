/*
 * Checks the building's state first, then each optional on the way to gold before looking inside
 * it.
 */
#include "server/messages/BuildResponse.h"

namespace Tovu::Covel {

std::string BuildResponse::ValidationError() const {
    if (!newBuildingState) {
        return "a build without the building's new state";
    }
    if (!userData || !userData->currencies || !userData->currencies->gold) {
        return "a build without the gold left after it";
    }
    return {};
}

}  // namespace Tovu::Covel
